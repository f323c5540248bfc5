// What a person reads speaks of the computer it runs on: no string of the product's C++ or QML holds a Mac
// name or a Mac key glyph, other than the interface names listed here, nor says what is not so on this
// computer; the chord form is the desktop's.
#include "OrvaneCore/ComputerWords.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace orvane::words {
namespace {

struct Literal {
    int line = 0;
    QString text;
    qsizetype end = 0; // just past the closing quote in the source
};

// The digits of `base` at `from` in `text`, at most `most` of them, as a character; `from` moves past them.
QString codedCharacter(const QString &text, qsizetype &from, int base, int most)
{
    const qsizetype start = from;
    while (from < text.size() && from - start < most) {
        bool digit = false;
        QString(text[from]).toUInt(&digit, base);
        if (!digit)
            break;
        ++from;
    }
    const char32_t code = text.mid(start, from - start).toUInt(nullptr, base);
    return QString::fromUcs4(&code, 1);
}

// A literal's text with every escape written as the character it stands for, so that no word hides
// behind one ("\nmacOS" reads as a line break and "macOS"): the simple escapes of C++ and QML, octal
// and \x escapes, \u and \U, QML's \u{…}, and a line continued after a backslash.
QString unescaped(const QString &text, bool qml)
{
    QString out;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (text[i] != u'\\' || i + 1 == size) {
            out += text[i++];
            continue;
        }
        const QChar escape = text[i + 1];
        i += 2;
        switch (escape.unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case 'a':
            out += u'\a';
            break;
        case 'b':
            out += u'\b';
            break;
        case 'f':
            out += u'\f';
            break;
        case 'v':
            out += u'\v';
            break;
        case '\n':
            break; // the literal goes on on the next line
        case 'x':
            out += codedCharacter(text, i, 16, qml ? 2 : 8);
            break;
        case 'U':
            out += codedCharacter(text, i, 16, 8);
            break;
        case 'u':
            if (qml && i < size && text[i] == u'{') {
                ++i;
                out += codedCharacter(text, i, 16, 6);
                if (i < size && text[i] == u'}')
                    ++i;
            } else {
                out += codedCharacter(text, i, 16, 4);
            }
            break;
        default:
            if (escape >= u'0' && escape <= u'7') {
                --i;
                out += codedCharacter(text, i, 8, 3);
            } else {
                out += escape; // \" \' \\ \? and the rest stand for themselves
            }
        }
    }
    return out;
}

// The string literals of a C++ or QML source: double-quoted (and in QML single-quoted and template)
// strings with their escapes decoded, raw strings whole; comments and #include lines skipped.
QList<Literal> literalsIn(const QString &source, bool qml)
{
    QList<Literal> literals;
    int line = 1;
    const qsizetype size = source.size();
    qsizetype i = 0;
    bool lineStart = true;
    while (i < size) {
        const QChar c = source[i];
        const QChar next = i + 1 < size ? source[i + 1] : QChar();
        if (c == u'\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (lineStart && !qml && c == u'#') {
            while (i < size && source[i] != u'\n')
                ++i;
            continue;
        }
        if (!c.isSpace())
            lineStart = false;
        if (c == u'/' && next == u'/') {
            while (i < size && source[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && next == u'*') {
            i += 2;
            while (i + 1 < size && !(source[i] == u'*' && source[i + 1] == u'/')) {
                if (source[i] == u'\n')
                    ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        if (!qml && c == u'R' && next == u'"' && (i == 0 || !source[i - 1].isLetterOrNumber())) {
            const qsizetype open = source.indexOf(u'(', i + 2);
            if (open < 0)
                break;
            const QString end = u')' + source.mid(i + 2, open - i - 2) + u'"';
            const qsizetype close = source.indexOf(end, open + 1);
            if (close < 0)
                break;
            const QString text = source.mid(open + 1, close - open - 1);
            literals.append({ line, text, close + end.size() });
            line += int(text.count(u'\n'));
            i = close + end.size();
            continue;
        }
        const bool quote = c == u'"' || (qml && (c == u'\'' || c == u'`'));
        if (!qml && c == u'\'') {
            // A digit separator inside a number, or a character literal ('"', '\'').
            if (i > 0 && source[i - 1].isDigit()) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < size && source[j] != u'\'' && source[j] != u'\n')
                j += source[j] == u'\\' ? 2 : 1;
            i = j < size && source[j] == u'\'' ? j + 1 : j;
            continue;
        }
        if (quote) {
            const int startLine = line;
            QString text;
            qsizetype j = i + 1;
            while (j < size && source[j] != c) {
                if (source[j] == u'\\' && j + 1 < size) {
                    text += source[j];
                    ++j;
                }
                if (source[j] == u'\n')
                    ++line;
                text += source[j];
                ++j;
            }
            // C++ joins adjacent literals ("in System " "Settings") into one text: read them as one.
            static const QRegularExpression between(QStringLiteral("^\\s*(u8|u|U|L)?$"));
            if (!qml && !literals.isEmpty()
                && between.match(QStringView(source).mid(literals.last().end, i - literals.last().end))
                       .hasMatch()) {
                literals.last().text += unescaped(text, qml);
                literals.last().end = j + 1;
            } else {
                literals.append({ startLine, unescaped(text, qml), j + 1 });
            }
            i = j + 1;
            continue;
        }
        ++i;
    }
    return literals;
}

// Names of an interface, not words a person reads, each in the one file that holds it: the user agent
// the web gate sends, the program and app names the stand-in scene, the app-name aliases and the
// known-process table match, the signing authorities the checkup reads, the pane names the agent passes
// to open_settings_pane, the usage groups' enumeration names, a path pattern, the property-list format's
// public identifier, and the ledger hosts and failure sources of the map and weather frameworks' adapters
// (not made on this computer; the ledger names the service a request would go to).
struct InterfaceName {
    const char *file;
    const char *text;
};
const InterfaceName interfaceNames[] = {
    { "NetworkGate/RequestHeaders.cpp",
      "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
      "Version/26.0 Safari/605.1.15" },
    { "NetworkGate/RequestHeaders.cpp", "; Mac app)" },
    { "OrvaneQuonLive/StandIn/StandInApps.cpp", "Finder" },
    { "OrvaneQuonLive/StandIn/StandInApps.cpp", "System Settings" },
    { "OrvaneQuonLive/StandIn/StandInApps.cpp", "Activity Monitor" },
    { "OrvaneQuonLive/StandIn/StandInApps.cpp", "AirDrop: " },
    { "OrvaneSpec/Tools/AppNames.cpp", "System Settings" },
    { "OrvaneSpec/Tools/AppNames.cpp", "Activity Monitor" },
    { "OrvaneSpec/Health/ProcessAbout.cpp", "Activity Monitor" },
    { "OrvaneVitals/Checkup/Signing.cpp", "Apple" },
    { "OrvaneVitals/Checkup/Signing.cpp", "Apple Development: " },
    { "OrvaneVitals/Checkup/Signing.cpp", "Apple Distribution: " },
    { "OrvaneTools/MacTools/SettingsPaneTool.cpp", "Apple Account" },
    { "OrvaneTools/MacTools/SettingsPaneTool.cpp", "AirDrop & Handoff" },
    { "Platform/PropertyList.cpp",
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">" },
    { "NetworkGate/Outside/AppleMapsPlaces.cpp", "Apple Maps" },
    { "NetworkGate/Outside/AppleMapsPlaces.cpp", "Apple Maps Look Around" },
    { "NetworkGate/Outside/AppleWeather.cpp", "Apple Maps" },
    { "NetworkGate/Outside/AppleWeather.cpp", "Apple Weather" },
    { "NetworkGate/Outside/AppleWeather.cpp", "Apple Weather: " },
    { "NetworkGate/Outside/PlaceAdapters.cpp", "Apple Maps" },
    { "NetworkGate/Outside/PlaceAdapters.cpp", "Apple Maps, code " },
    { "NetworkGate/Outside/PlaceAdapters.cpp", "Apple Maps: " },
    { "OrvaneQuonLive/StandIn/StandInProcesses.cpp", "Finder" },
    { "OrvaneSpec/Tools/AppNames.cpp", "Finder" },
    { "OrvaneSpec/Health/ProcessAbout.cpp", "Finder" },
    { "OrvaneSpec/Health/ProcessAbout.cpp", "Spotlight" },
    { "OrvaneVitals/Checkup/Signing.cpp", "Mac Developer: " },
    { "OrvaneVitals/Checkup/Signing.cpp", "3rd Party Mac Developer Application: " },
    { "OrvaneTools/MacTools/SettingsPaneTool.cpp", "Software Update" },
    { "OrvaneTools/MacTools/SettingsPaneTool.cpp", "Spotlight" },
    { "OrvaneTools/MacTools/SettingsPaneTool.cpp", "Time Machine" },
    // The usage groups' names (UsageGroup), which the views match, and a path pattern of the installers.
    { "OrvaneMachineUI/Checkup/ItemRow.qml", "macOS" },
    { "OrvaneMachineUI/Checkup/UsingNowView.qml", "macOS" },
    { "StorageCleaning/BuiltInRules.cpp", "Applications/Install macOS*.app" },
    // The Videos folder's name in the Mac-shaped sandbox and in the folder rows that follow the desktop's
    // own name for it everywhere else.
    { "StorageCleaning/BuiltInRules.cpp", "Movies" },
    { "Platform/UserFolders.cpp", "Movies" },
    { "OrvaneQuonLive/Trash/HomeTrash.cpp", "Movies" },
    { "HomeLibrary/Search/SearchPlaces.cpp", "Movies" },
};

bool isInterfaceName(const QString &file, const QString &text)
{
    // A path, an address or an identifier: no white space, and a dot, a slash or a colon in it.
    static const QRegularExpression identifier(QStringLiteral("^[^\\s]*[./:][^\\s]*$"));
    static const QRegularExpression glyphs(QStringLiteral("[\u2318\u2325\u2303\u21E7\u21A9]"));
    if (identifier.match(text).hasMatch() && !glyphs.match(text).hasMatch())
        return true;
    for (const InterfaceName &name : interfaceNames)
        if (file == QLatin1String(name.file) && text == QString::fromUtf8(name.text))
            return true;
    return false;
}

const QStringList productFolders { "HomeLibrary",    "NetworkGate",  "OrvaneAgentUI",  "OrvaneCore",
                                   "OrvaneDesign",   "OrvaneHomeUI", "OrvaneQuonLive", "OrvaneSpec",
                                   "OrvaneTools",    "OrvaneVitals", "Orvane_Quon",    "Platform",
                                   "StorageCleaning" };

QStringList numbered(const QList<Literal> &literals)
{
    QStringList texts;
    for (const Literal &literal : literals)
        texts << QString::number(literal.line) + u':' + literal.text;
    return texts;
}

TEST(ComputerWordsTest, FindsTheLiteralsOfCppAndQml)
{
    const QList<Literal> cpp = literalsIn(
        QStringLiteral("#include \"Mac.h\"\n// on this Mac\nauto a = u\"this Mac\"; char q = '\"';\n"
                       "/* \"Finder\" */ auto b = R\"(Show in \"Finder\")\"; int n = 1'000;\nauto c = \"⌘Z\";"
                       " auto d = \"\\u2318Z and \\u00B7\";\nauto e = \"in System \"\n  u\"Settings\"; "
                       "f(\"a\", \"b\");"),
        false);
    EXPECT_EQ(numbered(cpp),
              (QStringList { "3:this Mac", "4:Show in \"Finder\"", "5:⌘Z", "5:⌘Z and \u00B7",
                             "6:in System Settings", "7:a", "7:b" }));

    const QList<Literal> qml = literalsIn(
        QStringLiteral(
            "Text { text: qsTr('Show in Finder') } // the Mac\nText { text: `a ${b}` + \"c\\\"d\" }"),
        true);
    EXPECT_EQ(numbered(qml), (QStringList { "1:Show in Finder", "2:a ${b}", "2:c\"d" }));

    // Every escape reads as what it stands for, so a word after one is a word of its own.
    const QList<Literal> escaped
        = literalsIn(QStringLiteral("auto a = \"new.\\nmacOS\\tFinder\\x2e\\101\\u00B7\\\\\\?\";"), false);
    ASSERT_EQ(escaped.size(), 1);
    EXPECT_EQ(escaped[0].text, QStringLiteral("new.\nmacOS\tFinder.A\u00B7\\?"));
    EXPECT_EQ(macWordsIn(escaped[0].text), (QStringList { "macOS", "Finder" }));
    const QList<Literal> qmlEscaped = literalsIn(QStringLiteral("text: 'a\\u{1F600}\\x41b\\\nc\\'d'"), true);
    ASSERT_EQ(qmlEscaped.size(), 1);
    EXPECT_EQ(qmlEscaped[0].text, QStringLiteral("a\U0001F600Abc'd"));
}

TEST(ComputerWordsTest, MacWordsAreWholeWordsAndGlyphs)
{
    const struct {
        const char *text;
        QStringList found;
    } cases[] = {
        { "Your Mac is fine.", { "Mac" } },
        { "this Mac's battery", { "Mac" } },
        { "macStatus", {} },
        { "OrvaneTools/MacTools", {} },
        { "com.apple.finder", {} },
        { "Let macOS install fixes", { "macOS" } },
        { "Show in Finder", { "Finder" } },
        { "FinderSync", {} },
        { "Back up with Time Machine", { "Time Machine" } },
        { "Open Software Update", { "Software Update" } },
        { "Set in System Settings, under Energy.", { "System Settings" } },
        { "Ask Apple Intelligence", { "Apple", "Apple Intelligence" } },
        { "Apple's own apps", { "Apple" } },
        { "Pineapple", {} },
        { "Quit it in Activity Monitor", { "Activity Monitor" } },
        { "Send with AirDrop", { "AirDrop" } },
        { "Runs under Rosetta", { "Rosetta" } },
        { "\u2318Z puts them back", { "⌘" } },
        { "\u2325\u21A9 Show", { "⌥", "↩" } },
        { "Press \u2303\u21E7Space", { "⌃", "⇧" } },
        { "Ctrl+Z puts them back on this computer.", {} },
        { "Quick Look (Space)", { "Quick Look" } },
        { "Your videos, in Movies", { "Movies" } },
        { "MoviesFolder", {} },
    };
    for (const auto &row : cases)
        EXPECT_EQ(macWordsIn(QString::fromUtf8(row.text)), row.found) << row.text;
}

// What is not so here, though it names nothing of the Mac's: the facilities Linux lacks and the readings
// this edition does not make, as whole words.
TEST(ComputerWordsTest, FindsWhatIsFalseOnThisComputer)
{
    const struct {
        const char *text;
        QStringList found;
    } cases[] = {
        { "Hide Orvane Quon", { "Hide Orvane Quon" } },
        { "Open the menu bar panel with", { "menu bar panel" } },
        { "Open the menu bar panels", {} },
        { "Includes space the system frees by itself when it needs it.", { "frees by itself" } },
        { "Reads the battery, security and backups.", { "security and backups" } },
        { "Security, updates, backups and startup items", { "updates, backups" } },
        { "Checking security, updates, backups, the drive and more…",
          { "updates, backups", "backups, the drive" } },
        { "Your Desktop, Documents and Downloads show in Home.",
          { "Desktop, Documents and Downloads show" } },
        { "Orvane cannot read this computer's backups.", {} },
        { "Open the tray icon's panel with", {} },
    };
    for (const auto &row : cases)
        EXPECT_EQ(falseHereIn(QString::fromUtf8(row.text)), row.found) << row.text;
}

TEST(ComputerWordsTest, ChordsAreWrittenTheDesktopsWay)
{
    EXPECT_EQ(chord({ ctrlKey, u"Z" }), QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(chord({ ctrlKey, altKey, spaceKey }), QStringLiteral("Ctrl+Alt+Space"));
    EXPECT_EQ(chord({ ctrlKey, enterKey }), QStringLiteral("Ctrl+Enter"));
    EXPECT_EQ(chord({ spaceKey }), QStringLiteral("Space"));
}

TEST(ComputerWordsTest, NoProductTextHoldsAMacWord)
{
    int files = 0;
    QStringList hits;
    for (const QString &folder : productFolders) {
        QDirIterator walk(QStringLiteral(ORVANE_SOURCE_DIR "/") + folder,
                          { QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml"),
                            QStringLiteral("*.js") },
                          QDir::Files, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            const QString relative = path.mid(qsizetype(sizeof(ORVANE_SOURCE_DIR)));
            if (relative == u"OrvaneCore/ComputerWords.h") // the table of the Mac's words itself
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            const bool qml = !path.endsWith(QStringLiteral(".cpp")) && !path.endsWith(QStringLiteral(".h"));
            for (const Literal &literal : literalsIn(QString::fromUtf8(file.readAll()), qml)) {
                if (isInterfaceName(relative, literal.text))
                    continue;
                const QStringList found = macWordsIn(literal.text) + falseHereIn(literal.text);
                if (!found.isEmpty())
                    hits << path.mid(qsizetype(sizeof(ORVANE_SOURCE_DIR))) + u':'
                            + QString::number(literal.line) + QStringLiteral(": ") + found.join(u',')
                            + QStringLiteral(": \"") + literal.text + u'"';
            }
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(hits.isEmpty()) << hits.size() << " texts hold a Mac word or what is false here:\n"
                                << hits.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::words
