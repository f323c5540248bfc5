/*
 * Builds PDF files byte by byte, with no PDF library. The two makers share one layout: head()
 * gives objects 1 to 3 (catalog, page tree, font), and pages and streams follow from 4 on. An
 * object's number is its place in the list plus one, so references are worked out before the
 * objects they name exist, and the append order must match them. assemble() comes last, since the
 * cross-reference table needs the final position of each object.
 */
#include "PdfMaker.h"

#include <zlib.h>

namespace orvane::testing {

namespace {

// Numbers the objects from 1 and writes them with their cross-reference table; `trailer` goes into
// the trailer dictionary after /Size and /Root (the catalog is object 1).
QByteArray assemble(const QList<QByteArray> &objects, const QByteArray &trailer = {})
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, so it points at the object's number. The header is 9
        // bytes, so object 1 gets the entry 0000000009.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one higher than the number of objects because entry 0, the head of the free
    // list, has no object. Each entry must be exactly 20 bytes, hence the padding to ten digits
    // and the space before the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R" + trailer;
    pdf += " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray pageObject(int contents)
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
           "/Contents "
        + QByteArray::number(contents) + " 0 R >>";
}

// The catalog, the page tree of the given page objects and the font: objects 1 to 3.
QList<QByteArray> head(const QList<int> &pageObjects)
{
    QByteArray kids;
    for (const int page : pageObjects)
        kids += QByteArray::number(page) + " 0 R ";
    return { "<< /Type /Catalog /Pages 2 0 R >>",
             "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageObjects.size()) + " >>",
             "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>" };
}

} // namespace

// A PDF of one page per text (an empty text makes a page without text); `locked` adds a password.
QByteArray makePDF(const QStringList &pages, bool locked)
{
    // Each page takes two numbers, the page and then its stream: two pages are objects 4 and 6,
    // with their streams in 5 and 7. The loop below must append in just that order.
    QList<int> pageObjects;
    for (int i = 0; i < pages.size(); ++i)
        pageObjects.append(4 + 2 * i);
    QList<QByteArray> objects = head(pageObjects);
    for (int i = 0; i < pages.size(); ++i) {
        objects.append(pageObject(5 + 2 * i));
        // Stays empty for an empty text, and the object is still written with length 0, so that
        // the numbering holds.
        QByteArray stream;
        if (!pages[i].isEmpty())
            stream = "BT /F1 24 Tf 72 700 Td (" + pages[i].toLatin1() + ") Tj ET";
        objects.append("<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream
                       + "\nendstream");
    }
    if (!locked)
        return assemble(objects);
    // Appended last so that no page number shifts; its own number is then objects.size(), which is
    // 6 for a single page. The repeated letters are hex digits: 32 bytes each for /O and /U, 16
    // for each /ID part.
    objects.append("<< /Filter /Standard /V 1 /R 2 /O <" + QByteArray(64, 'a') + "> /U <"
                   + QByteArray(64, 'b') + "> /P -4 >>");
    return assemble(objects,
                    " /Encrypt " + QByteArray::number(objects.size()) + " 0 R /ID [<" + QByteArray(32, 'c')
                        + "> <" + QByteArray(32, 'c') + ">]");
}

QByteArray makeSharedStreamPDF(int pages, const QByteArray &content)
{
    // compress2 reads packedSize as the room it has and overwrites it with the bytes used, so the
    // buffer starts at zlib's upper bound and is cut down afterwards. Without the cut, /Length
    // would count unused zero bytes.
    QByteArray packed(qsizetype(compressBound(uLong(content.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef *>(content.constData()), uLong(content.size()),
              Z_BEST_COMPRESSION);
    packed.resize(qsizetype(packedSize));
    // Object 4 is the one shared stream, so the pages start at 5 and each refers back to 4.
    QList<int> pageObjects;
    for (int i = 0; i < pages; ++i)
        pageObjects.append(5 + i);
    QList<QByteArray> objects = head(pageObjects);
    objects.append("<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n"
                   + packed + "\nendstream");
    for (int i = 0; i < pages; ++i)
        objects.append(pageObject(4));
    return assemble(objects);
}

} // namespace orvane::testing
