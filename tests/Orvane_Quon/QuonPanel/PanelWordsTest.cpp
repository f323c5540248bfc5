// The panel's words: the status line, the tiles' texts, the file list's title, placeholder and shown
// files, the selection keys and what opening a file does.
#include "Orvane_Quon/QuonPanel/PanelWords.h"

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

// Checks the panel's texts and small choices by calling PanelWords' functions directly with
// made-up input and comparing the exact results; no window or live reading is involved. Three
// helpers build snapshots, busy rows and file lists, filling in just a few fields. The larger
// checks run over tables that hold each input beside its expected result, so a new case is usually
// a new row. The one state that reaches beyond a test is Qt's default locale, which the tile test
// changes and puts back.
VitalsSnapshot wordsSnapshot(double cpu, VitalsSnapshot::Pressure pressure)
{
    VitalsSnapshot snapshot;
    snapshot.cpu.total = cpu;
    snapshot.memory.pressure = pressure;
    return snapshot;
}

// The figure is in percent of one core, not of the machine: 120 on eight cores is 120 / 8 = 15 %
// of the whole.
BusyRow wordsRow(const QString &name, double cpu)
{
    BusyRow row;
    row.name = name;
    row.pid = 900;
    row.cpuPercent = cpu;
    return row;
}

// Names count up from 0, so a count of 8 gives found0 to found7, and a case can tell which files
// were kept.
QList<FileItem> wordsFiles(const QString &stem, int count)
{
    QList<FileItem> files;
    for (int i = 0; i < count; ++i) {
        FileItem file;
        file.name = stem + QString::number(i);
        file.path = QStringLiteral("/home/ann/Downloads/") + file.name;
        files.append(file);
    }
    return files;
}

TEST(PanelWordsTest, StatusLineSaysTheLoadAndItsFirstReason)
{
    using Pressure = VitalsSnapshot::Pressure;
    // Both parts of the naming are empty, so the expected lines carry the row's own name
    // unchanged.
    const ProcessNaming naming { {}, {} };
    const QString attention = QStringLiteral("One thing needs your attention.");
    struct Case {
        const char *name;
        std::optional<VitalsSnapshot> snapshot;
        QList<BusyRow> busy;
        std::optional<QString> headline;
        QString line;
    };
    // The reasons are ranked: tight memory comes before a busy row, and a busy row before the
    // headline. In the second case the row takes 400 / 8 = 50 % of the machine and memory still
    // wins. A row of 39.9 takes 4.99 %, just short of the limit, so the headline follows instead,
    // without its full stop. A headline that asks for no attention is no reason, and the line ends
    // after the word for the load.
    const QList<Case> cases = {
        { "no reading yet", std::nullopt, {}, attention, QStringLiteral("Looking over this computer…") },
        { "tight memory",
          wordsSnapshot(0.3, Pressure::warning),
          { wordsRow(QStringLiteral("cc1plus"), 400) },
          attention,
          QStringLiteral("Busy · memory is tight") },
        { "a busy row at 15 % of eight cores",
          wordsSnapshot(0.85, Pressure::normal),
          { wordsRow(QStringLiteral("cc1plus"), 120) },
          attention,
          QStringLiteral("Working hard · cc1plus is busy") },
        { "a row under 5 % of the machine",
          wordsSnapshot(0.2, Pressure::normal),
          { wordsRow(QStringLiteral("cc1plus"), 39.9) },
          attention,
          QStringLiteral("Running light · One thing needs your attention") },
        { "a headline without attention",
          wordsSnapshot(0.5, Pressure::normal),
          {},
          QStringLiteral("Your computer is in good shape."),
          QStringLiteral("Busy") },
        { "no checkup", wordsSnapshot(0.79, Pressure::normal), {}, std::nullopt, QStringLiteral("Busy") },
        { "critical pressure",
          wordsSnapshot(0.9, Pressure::critical),
          {},
          std::nullopt,
          QStringLiteral("Working hard · memory is tight") },
    };
    // The 8 is the core count behind the shares above; another number would move rows across the 5
    // % limit.
    for (const Case &each : cases)
        EXPECT_EQ(PanelWords::statusLine(each.snapshot, each.busy, 8, naming, each.headline), each.line)
            << each.name;
}

TEST(PanelWordsTest, TilesWriteTheirFiguresInTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The tiles' percentages keep their one form in every language: no space before the sign.
    const QLocale french(QLocale::French, QLocale::France);
    struct Share {
        std::optional<double> share;
        QString text;
    };
    // Shares round to the nearest whole percent: 0.005 is 0.5 % and gives 1%, while 0.0049 is 0.49
    // % and gives 0%. A missing share and one that is not a number both give the dash.
    const QList<Share> shares = { { 0.456, QStringLiteral("46%") },     { 0.47, QStringLiteral("47%") },
                                  { 0.005, QStringLiteral("1%") },      { 0.0049, QStringLiteral("0%") },
                                  { 1.0, QStringLiteral("100%") },      { std::nullopt, QStringLiteral("—") },
                                  { std::nan(""), QStringLiteral("—") } };
    // A QLocale made without arguments takes the current default, so this has to come before the
    // loop changes it.
    const QLocale before;
    // percentText takes no locale, so the process-wide default is what has to vary. The check
    // inside is an EXPECT, which does not leave the test when it fails, so the default is still
    // put back afterwards.
    for (const QLocale &desktop : { english, german, french }) {
        QLocale::setDefault(desktop);
        for (const Share &each : shares)
            EXPECT_EQ(PanelWords::percentText(each.share), each.text) << desktop.name().toStdString();
    }
    QLocale::setDefault(before);
    struct Case {
        quint64 bytes;
        QString english;
        QString german;
    };
    // Units are decimal and figures are rounded to whole ones: 245.3 GB gives 245 and 245.6 GB
    // gives 246. 999.5 TB rounds up to 1,000 and stays in TB; it is also the one row where the two
    // languages differ, by their thousands separator.
    const QList<Case> cases = {
        { 245'300'000'000, QStringLiteral("245 GB"), QStringLiteral("245 GB") },
        { 245'600'000'000, QStringLiteral("246 GB"), QStringLiteral("246 GB") },
        { 1'024'600'000, QStringLiteral("1 GB"), QStringLiteral("1 GB") },
        { 999'500'000'000'000, QStringLiteral("1,000 TB"), QStringLiteral("1.000 TB") },
        { 512, QStringLiteral("512 bytes"), QStringLiteral("512 bytes") },
        { 0, QStringLiteral("0 bytes"), QStringLiteral("0 bytes") },
    };
    for (const Case &each : cases) {
        EXPECT_EQ(PanelWords::freeSpaceText(each.bytes, english), each.english) << each.bytes;
        EXPECT_EQ(PanelWords::freeSpaceText(each.bytes, german), each.german) << each.bytes;
    }
    // The lowest heat already has level 1, which leaves 0 free to mean that there is no reading.
    EXPECT_EQ(PanelWords::heatLevel(VitalsSnapshot::Thermal::nominal), 1);
    EXPECT_EQ(PanelWords::heatLevel(VitalsSnapshot::Thermal::serious), 3);
    EXPECT_EQ(PanelWords::heatLevel(VitalsSnapshot::Thermal::critical), 4);
    EXPECT_EQ(PanelWords::heatLevel(std::nullopt), 0) << "no dot is lit for a heat that cannot be read";
    EXPECT_DOUBLE_EQ(PanelWords::share(3, 4), 0.75);
    // A whole of zero must not give infinity: the result is the same as for a whole of one, 3 / 1
    // = 3.
    EXPECT_DOUBLE_EQ(PanelWords::share(3, 0), 3.0);
}

TEST(PanelWordsTest, TheFileListFollowsTheTypedText)
{
    // Eight is more than the five files the list shows, so the cut is put to use, and the two
    // stems tell which list was picked.
    const QList<FileItem> found = wordsFiles(QStringLiteral("found"), 8);
    const QList<FileItem> downloads = wordsFiles(QStringLiteral("download"), 3);
    struct Case {
        QString typed;
        bool searching;
        bool loaded;
        QString title;
        QList<FileItem> shown;
        QString placeholder;
    };
    // Blank text divides the rules: for the space, tab and space, the title and the placeholder
    // count it as typed, while the shown files count it as nothing typed and stay with the
    // downloads. The placeholder depends on the text and the two flags alone, so it is checked
    // even where there are files to show.
    const QList<Case> cases = {
        { QString(), false, false, QStringLiteral("Recent downloads"), downloads,
          QStringLiteral("Reading your downloads…") },
        { QString(), false, true, QStringLiteral("Recent downloads"), downloads,
          QStringLiteral("Nothing downloaded lately.") },
        { QStringLiteral(" \t "), false, true, QStringLiteral("Files"), downloads,
          QStringLiteral("No files match.") },
        { QStringLiteral("rep"), true, true, QStringLiteral("Files"), found.first(5),
          QStringLiteral("Searching…") },
        { QStringLiteral("rep"), false, true, QStringLiteral("Files"), found.first(5),
          QStringLiteral("No files match.") },
    };
    for (const Case &each : cases) {
        EXPECT_EQ(PanelWords::filesTitle(each.typed), each.title) << each.typed.toStdString();
        EXPECT_EQ(PanelWords::shownFiles(each.typed, found, downloads), each.shown)
            << each.typed.toStdString();
        EXPECT_EQ(PanelWords::placeholder(each.typed, each.searching, each.loaded), each.placeholder)
            << each.typed.toStdString();
    }

    // The arrows: down stops at the last shown file (5 of 8 found), and at 0 on an empty list.
    EXPECT_EQ(PanelWords::down(3, 5), 4);
    EXPECT_EQ(PanelWords::down(4, 5), 4);
    // Here the last index would be 0 - 1 = -1, which must not become the selection.
    EXPECT_EQ(PanelWords::down(0, 0), 0);
    EXPECT_EQ(PanelWords::up(0), 0);
    EXPECT_EQ(PanelWords::up(3), 2);

    using Opening = PanelWords::Opening;
    // The first argument decides alone when it is true; the second counts only when the first is
    // false. All four combinations are listed, so a mix-up of the two would show.
    EXPECT_EQ(PanelWords::opening(true, true), Opening::showInHome);
    EXPECT_EQ(PanelWords::opening(true, false), Opening::showInHome);
    EXPECT_EQ(PanelWords::opening(false, true), Opening::reveal);
    EXPECT_EQ(PanelWords::opening(false, false), Opening::open);

    // No modification time is set yet, so the detail is the parent folder's name alone, with no
    // separator or age, and the clock passed in does not matter.
    FileItem top;
    top.path = QStringLiteral("/home/ann/notes.txt");
    EXPECT_EQ(PanelWords::fileDetail(top, QDateTime::currentDateTimeUtc(), QLocale::c()),
              QStringLiteral("ann"));
    // A fixed moment is passed as the present, so the age does not depend on when the test runs: 3
    // * 3600 seconds before 12:00 is 09:00.
    const QDateTime now(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC);
    top.modified = now.addSecs(-3 * 3600);
    EXPECT_EQ(PanelWords::fileDetail(top, now, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("ann · 3 hours ago"));
}

} // namespace
} // namespace orvane::quon
