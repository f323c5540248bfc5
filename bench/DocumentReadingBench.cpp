// Reading of hostile document shapes, generated: a minified script of 2 MB on one line, a Word document
// of 24 KB whose one paragraph unpacks to megabytes, a PDF whose pages all inflate one large content
// stream, and an OpenDocument text of 80 KB with 5,000,000 nested elements. Each is read as read_file
// reads it and as the content search asks for it; every reading must end within the PDF reader's
// 2-second clock or the search's 3-second limit. Prints the times and what came back.
//
//   DocumentReadingBench [--iterations=N]
#include "OrvaneTools/Documents/DocumentReader.h"
#include "tests/OrvaneTools/PdfMaker.h"
#include "tests/OrvaneTools/ZipMaker.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace orvane;

namespace {

QString folder;

// `file` names the file on disk and both of its benchmarks, and readForSearch takes the content
// type from it.
struct Shape {
    const char *name;
    const char *file;
    QByteArray bytes;
};

// Repeats the tags instead of recursing, so millions of levels cost no stack here; with `levels`
// at 0 only `inner` is left.
QByteArray nested(const QByteArray &element, int levels, const QByteArray &inner)
{
    return QByteArray("<" + element + ">").repeated(levels) + inner
        + QByteArray("</" + element + ">").repeated(levels);
}

QList<Shape> shapes()
{
    QByteArray script;
    while (script.size() < 2'000'000)
        script += "function f(a,b){return a+b*2;}var x=f(1,2),y=[x,x+1,x+2];";
    // A single run of text: 5 bytes times 4,000,000 is 20,000,000 bytes before zipping.
    const QByteArray paragraph
        = QByteArray("<w:r><w:t>") + QByteArray("word ").repeated(4'000'000) + "</w:t></w:r>";
    const QByteArray docx
        = testing::makeZip({ { "word/document.xml",
                               "<?xml version=\"1.0\"?><w:document "
                               "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                               "<w:body><w:p>"
                                   + paragraph + "</w:p></w:body></w:document>" } });
    // Each level takes 3 bytes to open and 4 to close, so the nesting alone is 35,000,000 bytes
    // before zipping.
    const QByteArray odt = testing::makeZip(
        { { "content.xml",
            "<?xml version=\"1.0\"?><office:document-content "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text><text:p>"
                + nested("x", 5'000'000, "x")
                + "</text:p></office:text></office:body></office:document-content>" } });
    // The repeated line is 19 bytes, 38,000,000 in all; it saves the graphics state, applies an
    // identity matrix and restores it, so this content draws nothing.
    const QByteArray pdf
        = testing::makeSharedStreamPDF(3'000, QByteArray("q 1 0 0 1 0 0 cm Q\n").repeated(2'000'000));
    return { { "minified script", "app.min.js", script },
             { "one-paragraph Word document", "long.docx", docx },
             { "PDF sharing an inflating stream", "shared.pdf", pdf },
             { "deeply nested OpenDocument text", "nested.odt", odt } };
}

void readAsTool(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        const auto document = tools::documentReader::read(path, 400'000);
        benchmark::DoNotOptimize(document);
        // A failed reading counts as a result and is labelled with the start of its message. Each
        // iteration replaces the label, so the last one's is shown.
        if (document)
            state.SetLabel(std::to_string(document->characters) + " characters"
                           + (document->isCountExact ? "" : ", count cut"));
        else
            state.SetLabel(document.error().message.left(90).toStdString());
    }
}

void readForSearch(benchmark::State &state, const QString &path)
{
    const QFile file(path);
    // The type comes from the name after the last slash, not from the content, and is worked out
    // once, outside the timed loop.
    const auto type = platform::ContentType::forFileName(path.mid(path.lastIndexOf(u'/') + 1));
    for (auto _ : state) {
        const auto text = tools::documentReader::textForMatching(path, type, file.size());
        benchmark::DoNotOptimize(text);
        state.SetLabel(text ? std::to_string(text->size()) + " code units" : std::string("none"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int iterations = 3;
    int kept = 1;
    // Takes out the program's own option and closes the gap behind argv[0], leaving the rest for
    // benchmark::Initialize. An iteration count of 0 or one that is no number becomes 1.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--iterations="))
            iterations = std::max(1, arg.mid(13).toInt());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QTemporaryDir dir;
    folder = dir.path();
    // The shapes live only as long as this loop, so their bytes are freed before any reading is
    // timed.
    for (const Shape &shape : shapes()) {
        const QString path = folder + u'/' + QString::fromLatin1(shape.file);
        // Closed at the end of each pass, which flushes the file before the benchmarks read it.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(shape.bytes) != shape.bytes.size())
            return 1;
        std::printf("%-34s %-12s %9lld bytes\n", shape.name, shape.file, qlonglong(shape.bytes.size()));
        // Registering runs nothing yet: the files are read in RunSpecifiedBenchmarks, so `dir`
        // must live until then. The fixed count replaces the benchmark library's own choice of
        // iterations.
        benchmark::RegisterBenchmark((std::string("read_file/") + shape.file).c_str(), readAsTool, path)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("search/") + shape.file).c_str(), readForSearch, path)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
