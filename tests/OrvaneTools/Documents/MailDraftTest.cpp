// Mail message files read into drafts: the outcomes for files at and past the limit, folders, pipes
// and damaged contents; and the parsing of headers, encoded words, transfer encodings, multipart
// bodies and attachment names.
#include "OrvaneTools/Documents/MailDraft.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvane::tools {
namespace {

// Names the alternative a reading holds, so a failed comparison prints a word and not an index.
// The numbers follow the order of the alternatives in FileReading, so reordering those means
// changing these cases too.
const char *outcome(const DraftMessage::FileReading &reading)
{
    switch (reading.index()) {
    case 0:
        return "draft";
    case 1:
        return "notAFile";
    case 2:
        return "tooLarge";
    default:
        return "unreadable";
    }
}

// Returns the path, so a table row can create its file and name it in one expression. The local
// QFile closes on return, so the bytes are written out before the caller uses the path.
QString write(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    // ASSERT_TRUE would not compile here, since it returns without a value from a function that
    // has to return one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// A message of exactly `size` bytes: headers, a blank line and a body of "x".
QByteArray messageOfSize(qint64 size)
{
    QByteArray head = "To: ann@example.org\r\nSubject: Big\r\n\r\n";
    // The headers take 37 bytes, so `size` has to be at least that: 100 gives a body of 63.
    return head + QByteArray(qsizetype(size - head.size()), 'x');
}

TEST(MailDraftTest, FilesAtAndPastTheLimitFoldersPipesAndDamage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("x.eml")));
    const QString pipe = folder.filePath(QStringLiteral("pipe.eml"));
    // Nothing opens this pipe for writing, so a blocking open for reading would hang the test
    // rather than fail it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char *name;
        QString path;
        const char *expected;
    } cases[] = {
        { "exactly the limit",
          write(folder, QStringLiteral("limit.eml"), messageOfSize(DraftMessage::fileLimit)), "draft" },
        { "one byte more",
          write(folder, QStringLiteral("over.eml"), messageOfSize(DraftMessage::fileLimit + 1)), "tooLarge" },
        { "a folder named like a message", folder.filePath(QStringLiteral("x.eml")), "notAFile" },
        { "a pipe, opened without waiting for a writer", pipe, "notAFile" },
        { "missing", folder.filePath(QStringLiteral("gone.eml")), "unreadable" },
        { "empty", write(folder, QStringLiteral("empty.eml"), {}), "unreadable" },
        { "no blank line after the headers", write(folder, QStringLiteral("head.eml"), "To: a\nSubject: b\n"),
          "unreadable" },
    };
    for (const auto &c : cases)
        EXPECT_STREQ(outcome(mailDraft::read(c.path)), c.expected) << c.name;

    const auto read = mailDraft::read(cases[0].path);
    ASSERT_TRUE(std::holds_alternative<DraftMessage>(read));
    // The 37 bytes are the headers of messageOfSize with their line ends: 21 for To, 14 for
    // Subject and 2 for the blank line. Any cut at the end of the largest allowed message would
    // show here.
    EXPECT_EQ(std::get<DraftMessage>(read).body.size(), DraftMessage::fileLimit - 37);
}

struct ParseCase {
    const char *name;
    QByteArray message;
    DraftMessage expected;
};

TEST(MailDraftTest, HeadersEncodingsAndPartsAreReadAsAPreviewNeedsThem)
{
    // The subject loses the space between its two adjacent encoded words but keeps both spaces
    // before "for", and the unknown charset x still yields "Monday". In the body, "=" at a line
    // end joins the lines, so the euro sign meets "uro", while "=ZZ" is no hex pair and stays. The
    // attachment names come from the type's name, a charset-tagged value, a value split in two
    // pieces and a quoted string with an escaped quote. The nameless image becomes "Attachment",
    // and the part without a blank line adds nothing.
    const QByteArray multipart
        = "Content-Type: multipart/mixed; boundary=\"b1\"\n"
          "To: =?UTF-8?B?SsO8cmdlbg==?= <j@example.org>\n"
          "Subject: =?utf-8?q?Caf=C3=A9_plan?= =?utf-8?q?s?=  for =?x?Q?Monday?=\n\n"
          "preamble\n--b1\nContent-Type: text/html\n\n<p>not this</p>\n"
          "--b1\nContent-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n"
          "Hello =E2=82=AC=\nuro and =ZZ\n"
          "--b1\nContent-Type: text/plain\n\nsecond text, ignored\n"
          "--b1\nContent-Type: application/pdf; name=\"report.pdf\"\n"
          "Content-Disposition: attachment\n\n%PDF\n"
          "--b1\nContent-Disposition: inline; filename*=iso-8859-1''caf%E9.txt\n\nx\n"
          "--b1\nContent-Disposition: attachment; filename*0*=UTF-8''%C3%A9t; filename*1=\"e.png\"\n\ny\n"
          "--b1\nContent-Disposition: attachment; filename=\"a\\\"b;c.doc\"\n\nz\n"
          "--b1\nContent-Type: image/png\nContent-Disposition: attachment\n\nw\n"
          "--b1\nno blank line in this part\n"
          "--b1--\nepilogue\n";
    QByteArray nested = "Content-Type: multipart/mixed; boundary=\"n0\"\n\n";
    // Nine levels of multipart: the text at the bottom lies past the eight that are walked.
    for (int level = 0; level < 9; ++level)
        nested += "--n" + QByteArray::number(level) + "\nContent-Type: multipart/mixed; boundary=\"n"
            + QByteArray::number(level + 1) + "\"\n\n";
    // The loop's last pass, level 8, declares the boundary n9, which this text part is put under.
    nested += "--n9\nContent-Type: text/plain\n\ntoo deep\n";

    // Expected fields stand in the order to, subject, body, attachments. In the base64 row the
    // line break falls between "SGVs" (Hel) and the rest, so it has to be skipped when decoding.
    const std::vector<ParseCase> cases = {
        { "plain, CRLF, folded subject, last header wins",
          "To: first\r\nTo: ann@example.org\r\nSubject: a long\r\n\tsubject\r\nX: y\r\n\r\n\r\n  Hi "
          "Ann,\r\nsee you\r\n\r\n",
          { "ann@example.org", "a long subject", "Hi Ann,\nsee you", {} } },
        { "a space before the colon is another name", "Subject : no\n\nbody", { "", "", "body", {} } },
        { "base64 body", "Content-Transfer-Encoding: BASE64\n\nSGVs\nbG8g4oKs\n", { "", "", "Hello €", {} } },
        { "bad base64 stays as it was",
          "Content-Transfer-Encoding: base64\n\nnot*base64\n",
          { "", "", "not*base64", {} } },
        { "any type is the text of a single-part message",
          "Content-Type: text/html\n\n<b>hi</b>",
          { "", "", "<b>hi</b>", {} } },
        { "invalid UTF-8 becomes a replacement character",
          "Subject: caf\xe9\n\n",
          { "", QStringLiteral("caf\uFFFD"), "", {} } },
        { "multipart: first plain part, attachments in order",
          multipart,
          { QStringLiteral("Jürgen <j@example.org>"),
            QStringLiteral("Café plans  for Monday"),
            QStringLiteral("Hello €uro and =ZZ"),
            { QStringLiteral("report.pdf"), QStringLiteral("café.txt"), QStringLiteral("éte.png"),
              QStringLiteral("a\"b;c.doc"), QStringLiteral("Attachment") } } },
        { "more than eight levels of multipart give nothing", nested, {} },
    };
    for (const ParseCase &c : cases) {
        const std::optional<DraftMessage> draft = mailDraft::parse(c.message);
        // Even the row that gives nothing needs a draft, one with empty fields; stopping here also
        // keeps the lines below from dereferencing an empty optional.
        ASSERT_TRUE(draft) << c.name;
        EXPECT_EQ(draft->to, c.expected.to) << c.name;
        EXPECT_EQ(draft->subject, c.expected.subject) << c.name;
        EXPECT_EQ(draft->body, c.expected.body) << c.name;
        EXPECT_EQ(draft->attachments, c.expected.attachments) << c.name;
    }
}

} // namespace
} // namespace orvane::tools
