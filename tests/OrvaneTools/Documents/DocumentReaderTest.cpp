/*
 * Writes small documents of each supported format into a temporary home, reads them back through
 * documentReader, and checks the text, the counts or the exact refusal. Word and OpenDocument
 * files are built as ZIP archives around a piece of XML, and PDFs come from the PDF makers, so a
 * test can shape the one part it is about. Most cases go through the fixture's read(), which
 * writes the file first; links, pipes, missing files and PDF deadlines call the reader directly.
 * The RTF parser is also tested by itself on byte strings.
 */
#include "OrvaneTools/Documents/DocumentReader.h"

#include "OrvaneTools/Documents/RichText.h"
#include "PdfMaker.h"
#include "ZipMaker.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;
using documentReader::Document;
using Kind = ToolFailure::Kind;

namespace {

// `body` goes in unescaped between the body tags, so a caller can also pass markup the reader must
// refuse, such as a DOCTYPE with an entity.
QByteArray makeDocx(const QByteArray &body)
{
    return makeZip({ { "[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>" },
                     { "word/document.xml",
                       "<?xml version=\"1.0\"?><w:document "
                       "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:body>"
                           + body + "</w:body></w:document>" } });
}

// The content sits inside a single text:p and is not escaped, so it may hold elements of its own.
QByteArray makeOdt(const QByteArray &paragraphBody)
{
    return makeZip(
        { { "content.xml",
            "<?xml version=\"1.0\"?><office:document-content "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text><text:p>"
                + paragraphBody + "</text:p></office:text></office:body></office:document-content>" } });
}

// `inner` wrapped in `levels` elements of the one name.
QByteArray nested(const QByteArray &element, int levels, const QByteArray &inner)
{
    // For example, element "a", 2 levels and inner "x" give <a><a>x</a></a>. The name must come
    // without attributes, because it is repeated in the closing tag.
    return QByteArray("<" + element + ">").repeated(levels) + inner
        + QByteArray("</" + element + ">").repeated(levels);
}

class DocumentReaderTest : public ::testing::Test {
protected:
    // Writes the bytes under `name` and reads them back, keeping at most `limit` characters of
    // text. The file name matters, since its extension takes part in choosing the format. A
    // failure to write is reported here, so that it is not mistaken for a failure of the reader.
    Expected<Document, ToolFailure> read(const QString &name, const QByteArray &bytes, qint64 limit = 1000)
    {
        home.file(name, bytes);
        EXPECT_TRUE(home.ok()) << home.errorText().toStdString();
        return documentReader::read(home.path(name), limit);
    }

    HomeBuilder home;
};

TEST_F(DocumentReaderTest, ReadsEachFormat)
{
    struct Case {
        QString name;
        QByteArray bytes;
        QString kind;
        QString text;
    };
    const QList<Case> cases {
        { "notes.txt", "0123456789", "plain text", "0123456789" },
        { "readme.md", "# Title\nbody", "Markdown", "# Title\nbody" },
        { "crlf.txt", "a\r\nb", "plain text", "a\r\nb" },
        { "bom.txt", "\xEF\xBB\xBFhello", "plain text", "hello" },
        { "utf16.txt", QByteArray("\xFF\xFEh\0i\0", 6), "plain text", "hi" },
        { "latin.txt", "caf\xE9 \x80", "plain text", QString::fromUtf8("café €") },
        { "letter.rtf",
          "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}{\\*\\generator Ed;}\\f0 Dear caf\\'e9,\\par Thanks "
          "\\u8364? a lot\\tab x}",
          "RTF", QString::fromUtf8("Dear café,\nThanks € a lot\tx") },
        { "letter.docx",
          makeDocx("<w:p><w:r><w:t>Hello</w:t><w:tab/><w:t xml:space=\"preserve\"> "
                   "world</w:t></w:r></w:p><w:p><w:r><w:t>Two</w:t></w:r></w:p>"),
          "Word document", "Hello\t world\nTwo" },
        { "letter.odt",
          makeZip({ { "mimetype", "application/vnd.oasis.opendocument.text", 0 },
                    { "content.xml",
                      "<?xml version=\"1.0\"?><office:document-content "
                      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:"
                      "text><text:h>Title</text:h>"
                      "<text:p>A<text:s "
                      "text:c=\"2\"/>B<text:tab/>C<office:annotation><text:p>note</text:p></"
                      "office:annotation></text:p>"
                      "</office:text></office:body></office:document-content>" } }),
          "OpenDocument text", "Title\nA  B\tC" },
        { "report.pdf", makePDF({ "First page", "", "Third page" }), "PDF", "First page\n\nThird page" },
    };
    for (const Case &c : cases) {
        const auto document = read(c.name, c.bytes);
        ASSERT_TRUE(document) << c.name.toStdString() << ": " << document.error().message.toStdString();
        EXPECT_EQ(document->kind, c.kind) << c.name.toStdString();
        EXPECT_EQ(document->text, c.text) << c.name.toStdString();
        EXPECT_EQ(document->characters, documentReader::characterCount(c.text)) << c.name.toStdString();
        // Every text here is shorter than the default limit of 1000, so nothing is cut and the
        // count covers the whole document.
        EXPECT_TRUE(document->isCountExact) << c.name.toStdString();
        EXPECT_EQ(document->pages.has_value(), c.kind == u"PDF") << c.name.toStdString();
    }
    const Document pdf = *read("report.pdf", makePDF({ "First page", "", "Third page" }));
    EXPECT_EQ(pdf.pages, 3);
    EXPECT_EQ(pdf.pagesShown, 3);
    // A blank page adds no separator, so the text does not begin with empty lines, yet the page
    // still counts among those shown.
    const Document blankFirst = *read("blank.pdf", makePDF({ "", "Text" }));
    EXPECT_EQ(blankFirst.text, "Text");
    EXPECT_EQ(blankFirst.pagesShown, 2);
    // With no text on either page the result is an empty text and zero pages shown, not a failure.
    const Document scan = *read("scan.pdf", makePDF({ "", "" }));
    EXPECT_EQ(scan.text, "");
    EXPECT_EQ(scan.pagesShown, 0);
    // A limit cuts the text but the whole is counted.
    const Document cut = *read("cut.pdf", makePDF({ "aaaa bbbb", "cccc" }), 4);
    EXPECT_EQ(cut.text, "aaaa");
    // The whole document counts 9 characters on the first page, 4 on the second and 2 for the line
    // breaks between them, 15 in all, although only 4 are returned.
    EXPECT_EQ(cut.characters, 15);
    EXPECT_EQ(cut.pagesShown, 1);
    // A CR LF pair counts as one character, so this text of four code units has 3.
    EXPECT_EQ(read("crlf.txt", "a\r\nb")->characters, 3);
}

TEST_F(DocumentReaderTest, RefusesWhatItCannotRead)
{
    struct Case {
        QString name;
        QByteArray bytes;
        Kind kind;
        QString message;
    };
    // The kinds differ on purpose: a locked PDF is a matter of permission, an archive that unpacks
    // too far is refused, and the others are invalid. The byte in latin.qqzz is accepted in a .txt
    // file, so it is the unknown extension that makes it fail. The huge.docx part is one byte over
    // 64,000,000, and 600 nested elements are past the bound of 512.
    const QList<Case> cases {
        { "zeros.txt", QByteArray("a\0b", 3), Kind::invalid,
          "zeros.txt does not hold readable text. read_file reads plain text, Markdown, RTF, Word and PDF "
          "files." },
        // Without a known text type the bytes must be UTF-8 or UTF-16.
        { "latin.qqzz", "caf\xE9", Kind::invalid,
          "latin.qqzz does not hold readable text. read_file reads plain text, Markdown, RTF, Word and PDF "
          "files." },
        { "photo.png", "\x89PNG", Kind::invalid,
          "photo.png is a PNG image, which read_file cannot open. read_file reads plain text, Markdown, RTF, "
          "Word and PDF files." },
        { "old.doc", "\xD0\xCF\x11\xE0", Kind::invalid, "old.doc is a …" },
        { "broken.pdf", "%PDF-1.4 nothing", Kind::invalid,
          "broken.pdf could not be opened as a PDF. The file may be damaged." },
        { "locked.pdf", makePDF({ "secret" }, true), Kind::permission,
          "locked.pdf is protected by a password, so its text cannot be read. Tell the user." },
        { "fake.rtf", "plain", Kind::invalid,
          "fake.rtf could not be opened as an RTF file: It is not an RTF document." },
        { "fake.docx", "plain", Kind::invalid,
          "fake.docx could not be opened as a Word document file: It is not a ZIP archive." },
        { "entity.docx", makeDocx("<!DOCTYPE x [<!ENTITY a 'b'>]><w:p/>"), Kind::invalid,
          "entity.docx could not be opened as a Word document file: It declares a document type or entities, "
          "which Orvane does not read." },
        { "huge.docx", makeZip({ { "word/document.xml", QByteArray(64'000'001, ' ') } }), Kind::refused,
          "huge.docx unpacks to more than 64 MB of text, more than Orvane reads in one go." },
        { "empty.odt", makeZip({ { "mimetype", "x", 0 } }), Kind::invalid,
          "empty.odt could not be opened as an OpenDocument text file: It has no content.xml part." },
        // Elements nested without end would cost the XML reader memory for every level.
        { "deep.docx", makeDocx(nested("w:sdt", 600, "<w:p><w:r><w:t>x</w:t></w:r></w:p>")), Kind::invalid,
          "deep.docx could not be opened as a Word document file: Its XML elements nest more than 512 deep, "
          "deeper than Orvane reads." },
        { "deep.odt", makeOdt(nested("text:span", 600, "x")), Kind::invalid,
          "deep.odt could not be opened as an OpenDocument text file: Its XML elements nest more than 512 "
          "deep, deeper than Orvane reads." },
    };
    for (const Case &c : cases) {
        const auto document = read(c.name, c.bytes);
        // Must stop the test here, since error() below may be asked for only when the read failed.
        ASSERT_FALSE(document) << c.name.toStdString();
        EXPECT_EQ(document.error().kind, c.kind)
            << c.name.toStdString() << ": " << document.error().message.toStdString();
        // An expected message ending in "…" is compared as a prefix: chopped(1) removes the mark,
        // and "old.doc is a " must begin the real message. The words for the file type after it
        // are left open.
        if (c.message.endsWith(u"…"))
            EXPECT_TRUE(document.error().message.startsWith(c.message.chopped(1)))
                << document.error().message.toStdString();
        else
            EXPECT_EQ(document.error().message, c.message);
    }
    // A link is never read through, whatever it points to.
    home.file("target.txt", QByteArray("text")).symlink("link.txt", "target.txt");
    // Called directly, because the fixture's read() would first write a file under the link's
    // name.
    const auto linked = documentReader::read(home.path("link.txt"), 100);
    ASSERT_FALSE(linked);
    EXPECT_TRUE(linked.error().message.startsWith("Could not read link.txt: "))
        << linked.error().message.toStdString();
    const auto missing = documentReader::read(home.path("missing.txt"), 100);
    EXPECT_EQ(missing.error().kind, Kind::notFound);
    // A FIFO is no file to read: it is refused rather than waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.path("pipe.txt")).constData(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a reader that simply opened it would hang the test.
    const auto pipe = documentReader::read(home.path("pipe.txt"), 100);
    ASSERT_FALSE(pipe);
    EXPECT_TRUE(pipe.error().message.startsWith("Could not read pipe.txt: "))
        << pipe.error().message.toStdString();
}

// The accepting side of the depth bound. The 400 wrapped levels and the few elements around them
// stay below 512, while the refusal cases use 600.
TEST_F(DocumentReaderTest, ReadsNestingUpToItsBound)
{
    // Word's content controls and spans nested a few hundred deep are still ordinary documents.
    EXPECT_EQ(
        read("controls.docx", makeDocx(nested("w:sdt", 400, "<w:p><w:r><w:t>x</w:t></w:r></w:p>")))->text,
        "x");
    EXPECT_EQ(read("spans.odt", makeOdt(nested("text:span", 400, "y")))->text, "y");
}

TEST_F(DocumentReaderTest, HoldsThePdfDeadlineOnEveryPage)
{
    // Pages that give no text never reach the limit, so the clock must stop them by itself.
    home.file("blank.pdf", makeSharedStreamPDF(40, QByteArray("q Q\n").repeated(10)));
    // A deadline of zero has already passed when the reading begins, so no page is shown. The page
    // count is still 40, because it does not depend on reading the pages' text.
    const Document stopped
        = *documentReader::readPDF(home.path("blank.pdf"), 1000, std::chrono::milliseconds(0));
    EXPECT_FALSE(stopped.isCountExact);
    EXPECT_EQ(stopped.pages, 40);
    EXPECT_EQ(stopped.pagesShown, 0);
    // The same file under the default deadline is read to its end, which shows that the clock
    // caused the stop above and not the blank pages.
    EXPECT_TRUE(documentReader::readPDF(home.path("blank.pdf"), 1000)->isCountExact);

    // One page whose stream inflates to millions of drawing operations is cut inside the page.
    home.file("heavy.pdf",
              makeSharedStreamPDF(1, QByteArray("BT /F1 9 Tf 9 9 Td (w) Tj ET\n").repeated(400'000)));
    // The stream inflates to 400,000 lines of 29 bytes, 11.6 million bytes in all. With a single
    // page, a check of the clock between pages would come too late, so the deadline has to work
    // while the page is being read.
    const Document cut
        = *documentReader::readPDF(home.path("heavy.pdf"), 1000, std::chrono::milliseconds(50));
    EXPECT_FALSE(cut.isCountExact);
    EXPECT_EQ(cut.pages, 1);
}

TEST_F(DocumentReaderTest, ReadsLargeTextsToTheirByteLimit)
{
    // Exactly at the byte limit, so the whole file is read and the count is exact. The character
    // limit of 10 shortens only the returned text.
    QByteArray exact(4'000'000, 'a');
    EXPECT_TRUE(read("exact.txt", exact, 10)->isCountExact);
    // A two-byte character cut by the limit is dropped, not a reason to refuse the text.
    QByteArray over(3'999'999, 'a');
    // The file is now 4,000,001 bytes long, and a cut at 4,000,000 falls between the two bytes of
    // the last character. Dropping the half that is left gives the 3,999,999 characters expected
    // below.
    over += "\xC3\xA9";
    const Document cut = *read("over.txt", over, 10);
    EXPECT_FALSE(cut.isCountExact);
    EXPECT_EQ(cut.characters, 3'999'999);

    // The second argument says whether the bytes are the whole text. A lone lead byte is an error
    // in a whole text, but in a text that was cut it is dropped and the rest kept. With the third
    // argument false, bytes that are not UTF-8 are read one by one, and 0x81, which has no
    // character in Windows-1252, becomes U+0081.
    EXPECT_EQ(documentReader::decodeText("\xC3", true, true), std::nullopt);
    EXPECT_EQ(documentReader::decodeText("a\xC3", false, true), std::optional<QString>("a"));
    EXPECT_EQ(documentReader::decodeText("\x81", true, false), std::optional<QString>(QString(QChar(0x81))));
    EXPECT_EQ(documentReader::decodeText("", true, true), std::optional<QString>(""));
}

TEST_F(DocumentReaderTest, GivesTextForMatchingOnlyForSmallFiles)
{
    home.file("a.txt", QByteArray("words"))
        .file("big.txt", QByteArray(1'000'001, 'x'))
        .file("a.pdf", makePDF({ "inside" }));
    // The type comes from the name alone, so a type can be made for a file that does not exist.
    const auto typeOf
        = [](const char *name) { return platform::ContentType::forFileName(QString::fromLatin1(name)); };
    EXPECT_EQ(documentReader::textForMatching(home.path("a.txt"), typeOf("a.txt"), 5),
              std::optional<QString>("words"));
    EXPECT_EQ(documentReader::textForMatching(home.path("a.pdf"), typeOf("a.pdf"), 100),
              std::optional<QString>("inside"));
    // The size passed in decides, not the one on disk: this PDF is small and was read just above,
    // but a stated 2,000,001 bytes is too many.
    EXPECT_EQ(documentReader::textForMatching(home.path("a.pdf"), typeOf("a.pdf"), 2'000'001), std::nullopt);
    EXPECT_EQ(documentReader::textForMatching(home.path("big.txt"), typeOf("big.txt"), 1'000'001),
              std::nullopt);
    // A stated size of zero gives no text even though the file holds some.
    EXPECT_EQ(documentReader::textForMatching(home.path("a.txt"), typeOf("a.txt"), 0), std::nullopt);
    EXPECT_EQ(documentReader::textForMatching(home.path("a.txt"), std::nullopt, 5), std::nullopt);
    // No a.doc was written, and old Word files are not among the formats read, so the answer is
    // nothing rather than an error.
    EXPECT_EQ(documentReader::textForMatching(home.path("a.doc"), typeOf("a.doc"), 5), std::nullopt);
}

TEST(RichText, ReadsRTFControlWords)
{
    struct Case {
        const char *rtf;
        const char *text;
    };
    for (const Case &c :
         { Case { "{\\rtf1 a\\~b\\_c\\{\\}\\\\}",
                  "a\xC2\xA0"
                  "b\xE2\x80\x91"
                  "c{}\\" },
           Case { "{\\rtf1\\uc2 x\\u233\\'e9\\'e9y}", "x\xC3\xA9y" },
           Case { "{\\rtf1 a{\\pict 00ff}b\\bin3 {}}c}", "abc" },
           Case { "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
                  "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D" },
           Case { "{\\rtf1 unclosed {{{ groups \\'zz and \\u", "unclosed  groups zz and " } })
        EXPECT_EQ(*richText::fromRTF(c.rtf), QString::fromUtf8(c.text)) << c.rtf;
    // Deep nesting is read, not recursed into.
    QByteArray deep = "{\\rtf1 ";
    deep += QByteArray(100'000, '{') + "deep" + QByteArray(100'000, '}') + "}";
    // A parser that called itself for each brace would need 100,000 frames here and could run out
    // of stack.
    EXPECT_EQ(*richText::fromRTF(deep), "deep");
}

} // namespace
