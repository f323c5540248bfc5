/*
 * Checks how names and paths in a Trash are judged, then a whole round trip through a desktop
 * Trash built in a temporary home. The first test is pure question and answer: which place is free
 * for a name, and which paths count as inside. The second carries out a trash_items batch,
 * compares the undo steps it returns with the state on disk, replays them and asks an outside
 * program before and after.
 */
#include "OrvaneTools/FileTools/TrashBin.h"

#include "ChangeHome.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/FileUndo.h"

#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

TEST(TrashBinTest, FreePlacesAndWhatLiesInsideAStandInTrash)
{
    ChangeHome h;
    // The link leads nowhere, so a check that follows links would call .profile free; the name
    // must still count as taken.
    h.home.file("Trash/Report.pdf").file("Trash/Report 2.pdf").symlink("Trash/.profile", "nowhere");
    const QString trash = h.path("Trash");
    struct Free {
        const char *name;
        const char *place;
    };
    // Report.pdf and Report 2.pdf are both taken, so the number goes on to 3, before the
    // extension. In .profile the leading dot starts no extension, so the number goes at the end.
    for (const Free &free :
         { Free { "Report.pdf", "Report 3.pdf" }, Free { "archive.tar.gz", "archive.tar.gz" },
           Free { ".profile", ".profile 2" } })
        EXPECT_EQ(TrashBin::freePlace(free.name, trash), trash + u'/' + free.place) << free.name;

    const TrashBin bin { Scope::StandInTrash { QUrl::fromLocalFile(trash) } };
    // The Trash folder is not inside itself, and Trash2 merely begins with the same letters, so a
    // bare prefix comparison would fail here.
    EXPECT_FALSE(bin.contains(trash));
    EXPECT_TRUE(bin.contains(trash + "/Report.pdf"));
    EXPECT_FALSE(bin.contains(trash + "2/Report.pdf"));

    const TrashBin desktop { Scope::MacTrash {},
                             platform::FreedesktopTrash(h.path("Data/Trash"), ::getuid()) };
    const QString uid = QString::number(::getuid());
    struct Inside {
        QString path;
        bool inside;
    };
    // Only what lies below a files folder counts: neither that folder itself nor the info files
    // beside it. On another volume the folder's name must end exactly with the user's id, so one
    // more letter rules it out.
    for (const Inside &row :
         { Inside { h.path("Data/Trash/files/a.txt"), true }, Inside { h.path("Data/Trash/files"), false },
           Inside { h.path("Data/Trash/info/a.txt.trashinfo"), false },
           Inside { "/media/stick/.Trash-" + uid + "/files/a.txt", true },
           Inside { "/media/stick/.Trash-" + uid + "x/files/a.txt", false },
           Inside { "/media/stick/.Trash/a.txt", false } })
        EXPECT_EQ(desktop.contains(row.path), row.inside) << row.path.toStdString();
}

// The desktop's Trash as other programs see it: trash-cli lists what trash_items put there, and after
// undo the item is back and no info file is left.
TEST(TrashBinTest, TrashCliAgreesBeforeAndAfterUndo)
{
    const QString trashList = QStandardPaths::findExecutable("trash-list");
    if (trashList.isEmpty())
        GTEST_SKIP() << "trash-cli is not installed";
    ChangeHome h;
    h.home.file("Documents/old report.pdf", QByteArray("r")).folder("Data");
    h.scope.trash = Scope::MacTrash {};
    h.context.scope = h.scope;
    const platform::FreedesktopTrash desktop(h.path("Data/Trash"), ::getuid());
    const auto listed = [&] {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points trash-list at this home's Data/Trash rather than at the Trash of whoever runs the
        // test.
        environment.insert("XDG_DATA_HOME", h.path("Data"));
        process.setProcessEnvironment(environment);
        process.start(trashList, {});
        process.waitForFinished(30'000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };

    const TrashItemsTool tool;
    const auto batch = tool.batch({ "trash_items", { { "paths", "Documents/old report.pdf" } } }, h.context);
    ASSERT_TRUE(batch) << batch.error().message.toStdString();
    const auto ran = FileSteps::run(batch->steps, h.context, FileMoves::standard(), desktop);
    ASSERT_TRUE(ran) << ran.error().message.toStdString();
    // The expected step is put together after the run, because the identity and the info text can
    // be read only once the item lies in the Trash, and before the undo, which removes the info
    // file.
    undo::Untrash untrash { h.path("Data/Trash/files/old report.pdf"), h.path("Documents/old report.pdf") };
    untrash.item = ChangeHome::identity(untrash.trashed);
    untrash.infoFolder = h.path("Data/Trash/info");
    untrash.infoText
        = QString::fromUtf8(ChangeHome::read(h.path("Data/Trash/info/old report.pdf.trashinfo")));
    untrash.folder = ChangeHome::identity(h.path("Documents"));
    // The comparison below takes its text from the same info file, so only this line checks the
    // format itself.
    EXPECT_TRUE(untrash.infoText->startsWith("[Trash Info]\nPath=")) << untrash.infoText->toStdString();
    EXPECT_EQ(ran->undo, QList<UndoStep> { untrash });
    EXPECT_TRUE(listed().contains(h.path("Documents/old report.pdf"))) << listed().toStdString();

    const UndoReport report
        = QCoro::waitFor(FileUndo(FileMoves::standard(), desktop).replay(ran->undo, h.scope));
    EXPECT_TRUE(report.isComplete()) << report.failures.join(' ').toStdString();
    EXPECT_EQ(ChangeHome::read(h.path("Documents/old report.pdf")), "r");
    EXPECT_TRUE(QDir(h.path("Data/Trash/info")).isEmpty());
    EXPECT_FALSE(listed().contains(h.path("Documents/old report.pdf")));
}
