// Sending photos on this desktop: refused with a sentence where nothing can go, handed to the mail
// client's program (a stand-in script here) with each photo as an attachment otherwise.
#include "OrvaneAgentUI/PhotoSheets/PhotoSheets.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

// Runs PhotoSheets::send against a shell script that stands in for the mail program and writes the
// arguments it gets to a file, so the hand-over can be compared word for word. The table of
// refusals goes first and must leave that file absent; one accepted send then creates it. That
// order matters, because the absence proves nothing once a send has gone through.
TEST(PhotoSheetsTest, RefusalsAndTheHandOverToTheMailClient)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString record = folder.filePath("arguments");
    const QString program = folder.filePath("mail");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes one argument per line to a side file, then renames it. The wait below looks for the
    // final name, which appears only once the text is complete, so the read cannot catch half of
    // it.
    script.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".part' && mv '" + record + ".part' '"
                  + record + "'\n")
                     .toUtf8());
    // Closing flushes the text and ends the write access; Linux refuses to execute a file that is
    // still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The space in the name shows that the path travels as one argument: split there, it would
    // print on two lines.
    const QUrl photo = QUrl::fromLocalFile(folder.filePath("beach -1.jpg"));
    const QUrl remote(QStringLiteral("https://example.com/beach.jpg"));
    using Service = PhotoSharingService;
    const auto refused = [](const QString &sentence) {
        return PhotoSharingOutcome { PhotoSharingOutcome::Unavailable { sentence } };
    };
    struct Case {
        const char *what;
        QString program;
        QList<QUrl> files;
        Service service;
        PhotoSharingOutcome outcome;
    };
    const Case cases[] = {
        { "no photos", program, {}, Service::share, refused("There are no photos to send.") },
        { "no photo on this computer",
          program,
          { remote },
          Service::share,
          refused("There are no photos to send.") },
        { "AirDrop",
          program,
          { photo },
          Service::airDrop,
          refused("This computer cannot send photos to nearby devices by itself: copy the photos to a folder "
                  "and send them from there.") },
        { "no mail hand-over",
          QString(),
          { photo },
          Service::share,
          refused("There is no share menu on this computer, so the photos were not sent.") },
        { "a hand-over that does not start",
          folder.filePath("missing"),
          { photo },
          Service::share,
          refused("There is no share menu on this computer, so the photos were not sent.") },
    };
    for (const Case &each : cases)
        EXPECT_EQ(PhotoSheets(each.program).send(each.files, each.service), each.outcome) << each.what;
    EXPECT_FALSE(QFile::exists(record)) << "nothing was handed on";

    // The remote address is left out without failing the send, so only one --attach pair is
    // expected.
    EXPECT_EQ(PhotoSheets(program).send({ remote, photo }, Service::share),
              PhotoSharingOutcome { PhotoSharingOutcome::Sent {} });
    ASSERT_TRUE(QTest::qWaitFor([&record] { return QFile::exists(record); }, 10'000));
    QFile handed(record);
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(handed.readAll()), "--attach\n" + photo.toLocalFile() + "\n");
}

} // namespace
} // namespace orvane::agentui
