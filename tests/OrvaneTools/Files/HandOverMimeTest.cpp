// The hand-over check against MIME databases of the test's own, as different machines have them: the
// freedesktop.org types as Debian 12 ships them, with libfm's package beside them (installed with the
// LXDE file manager), which names the same endings other types, and with a package of a third program
// whose types are sub-classes of scripts and of data, named by their aliases. What is judged as code
// must not change with what else is installed. A process reads the MIME database once, so each
// database is read by a probe program of its own.
#include "tests/Support/HomeBuilder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace orvane::tools {
namespace {

using orvane::testing::HomeBuilder;

// The parts of freedesktop.org.xml (shared-mime-info 2.2) the rows below meet. Named as the real file
// is, so that Qt never adds its own built-in copy of the database.
constexpr const char *freedesktop = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/plain"><comment>plain text document</comment><glob pattern="*.txt"/></mime-type>
  <mime-type type="application/pdf"><comment>PDF document</comment><glob pattern="*.pdf"/></mime-type>
  <mime-type type="application/x-executable"><comment>executable</comment></mime-type>
  <mime-type type="application/x-sharedlib">
    <comment>shared library</comment><glob pattern="*.so"/>
  </mime-type>
  <mime-type type="application/x-shellscript">
    <comment>shell script</comment>
    <sub-class-of type="application/x-executable"/><sub-class-of type="text/plain"/>
    <glob pattern="*.sh"/>
  </mime-type>
  <mime-type type="application/ecmascript">
    <comment>ECMAScript program</comment>
    <sub-class-of type="application/x-executable"/><sub-class-of type="text/plain"/>
    <glob pattern="*.es"/>
  </mime-type>
  <mime-type type="application/javascript">
    <comment>JavaScript program</comment>
    <alias type="application/x-javascript"/><alias type="text/javascript"/>
    <sub-class-of type="application/ecmascript"/>
    <glob pattern="*.js"/><glob pattern="*.jsm"/><glob pattern="*.mjs"/>
  </mime-type>
  <mime-type type="application/json">
    <comment>JSON document</comment>
    <sub-class-of type="application/javascript"/><glob pattern="*.json"/>
  </mime-type>
  <mime-type type="text/vbscript">
    <comment>VBScript program</comment>
    <alias type="text/vbs"/><sub-class-of type="text/plain"/><glob pattern="*.vbs"/>
  </mime-type>
  <mime-type type="application/x-ms-dos-executable">
    <comment>DOS/Windows executable</comment><glob pattern="*.exe"/>
  </mime-type>
  <mime-type type="application/x-ole-storage"><comment>OLE2 compound document storage</comment></mime-type>
  <mime-type type="application/x-msi">
    <comment>Windows Installer package</comment>
    <sub-class-of type="application/x-ole-storage"/><glob pattern="*.msi"/>
  </mime-type>
</mime-info>
)";

// libfm-data's package, as Debian 12 ships it (the parts about code).
constexpr const char *libfm = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns='http://www.freedesktop.org/standards/shared-mime-info'>
  <mime-type type="application/x-ms-dos-executable"><glob pattern="*.com" /></mime-type>
  <mime-type type="application/x-ms-win-installer">
    <comment>Windows installer</comment><glob pattern="*.msi" />
  </mime-type>
  <mime-type type="application/x-vbscript"><comment>MS VBScript</comment><glob pattern="*.vbs" /></mime-type>
  <mime-type type="application/x-sharedlib"><glob pattern="*.dll"/></mime-type>
</mime-info>
)";

// A third program's types, built on the ones above by their aliases.
constexpr const char *third = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-qqmacro">
    <comment>office macro</comment><sub-class-of type="text/vbs"/><glob pattern="*.qqmacro"/>
  </mime-type>
  <mime-type type="application/x-qqwidget">
    <comment>desktop widget</comment><sub-class-of type="text/javascript"/><glob pattern="*.qqwidget"/>
  </mime-type>
  <mime-type type="application/x-qqsettings">
    <comment>settings</comment><sub-class-of type="application/json"/><glob pattern="*.qqsettings"/>
  </mime-type>
  <mime-type type="text/x-qqnotes">
    <comment>notes</comment><sub-class-of type="text/plain"/><glob pattern="*.qqnotes"/>
  </mime-type>
</mime-info>
)";

struct Verdicts {
    QString mime; // the type the ending is judged by
    QStringList candidates; // every type the database gives the name
    QString byName;
    QString byType;
};

// The probe's verdicts for `names` with a MIME database made of `packages` (file name, contents).
QHash<QString, Verdicts> verdictsWith(const QList<std::pair<QString, const char *>> &packages,
                                      const QStringList &names)
{
    HomeBuilder home;
    home.folder(QStringLiteral("data-home"));
    for (const auto &[file, xml] : packages)
        home.file(QStringLiteral("share/mime/packages/") + file, QByteArray(xml));
    EXPECT_TRUE(home.ok());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path(QStringLiteral("data-home")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), home.path(QStringLiteral("share")));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ORVANE_HANDOVER_PROBE), names);
    EXPECT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    QHash<QString, Verdicts> verdicts;
    for (const QByteArray &line : probe.readAllStandardOutput().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(u'\t');
        if (fields.size() == 5)
            verdicts.insert(fields[0],
                            { fields[1], fields[2].split(u',', Qt::SkipEmptyParts), fields[3], fields[4] });
    }
    return verdicts;
}

TEST(HandOver, JudgesCodeAlikeWhateverMimePackagesAreInstalled)
{
    const std::pair<QString, const char *> base { QStringLiteral("freedesktop.org.xml"), freedesktop };
    const std::pair<QString, const char *> withLibfm { QStringLiteral("libfm.xml"), libfm };
    const std::pair<QString, const char *> withThird { QStringLiteral("qq-suite.xml"), third };
    struct Database {
        const char *label;
        QList<std::pair<QString, const char *>> packages;
    };
    struct Row {
        const char *name;
        const char *mime; // a type the database must give the name: the fixture is the one read
        const char *byName;
        const char *byType;
    };
    const QList<Row> code {
        { "macro.vbs", "text/vbscript", "runsCode", "runsCode" },
        { "module.jsm", "application/javascript", "runsCode", "runsCode" },
        { "tool.es", "application/ecmascript", "runsCode", "runsCode" },
        { "setup.msi", "application/x-msi", "runsCode", "runsCode" },
        { "page.json", "application/json", "none", "none" },
        { "report.pdf", "application/pdf", "none", "none" },
    };
    const QList<Row> libfmRows {
        // libfm's own types for the same endings
        { "macro.vbs", "application/x-vbscript", "runsCode", "runsCode" },
        { "setup.msi", "application/x-ms-win-installer", "runsCode", "runsCode" },
        { "tool.com", "application/x-ms-dos-executable", "runsCode", "runsCode" },
        { "helper.dll", "application/x-sharedlib", "runsCode", "runsCode" },
    };
    const QList<Row> thirdRows {
        // sub-classes of scripts, named by an alias, run code; a sub-class of JSON is data
        { "report.qqmacro", "application/x-qqmacro", "runsCode", "runsCode" },
        { "clock.qqwidget", "application/x-qqwidget", "runsCode", "runsCode" },
        { "app.qqsettings", "application/x-qqsettings", "none", "none" },
        { "list.qqnotes", "text/x-qqnotes", "none", "none" },
    };
    const QList<std::pair<Database, QList<Row>>> databases {
        { { "freedesktop.org alone", { base } }, code },
        { { "freedesktop.org and libfm", { base, withLibfm } }, code + libfmRows },
        { { "freedesktop.org, libfm and a third program", { base, withLibfm, withThird } },
          code + libfmRows + thirdRows },
    };
    for (const auto &[database, rows] : databases) {
        QStringList names;
        for (const Row &row : rows)
            names.append(QString::fromLatin1(row.name));
        const QHash<QString, Verdicts> verdicts = verdictsWith(database.packages, names);
        for (const Row &row : rows) {
            const Verdicts found = verdicts.value(QString::fromLatin1(row.name));
            const std::string where = std::string(database.label) + ": " + row.name;
            EXPECT_TRUE(found.candidates.contains(QString::fromLatin1(row.mime)))
                << where << " is given " << found.candidates.join(u' ').toStdString();
            EXPECT_EQ(found.byName.toStdString(), row.byName) << where;
            EXPECT_EQ(found.byType.toStdString(), row.byType)
                << where << ", judged as " << found.mime.toStdString();
        }
    }
}

} // namespace
} // namespace orvane::tools
