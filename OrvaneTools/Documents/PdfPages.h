// The PDF reader (poppler, which brings NSS, the colour and picture libraries with it) in a module of its
// own, orvane-pdf.so in the helpers' folder (Platform/HelperModules.h), loaded the first time a PDF's text
// is read: a start that reads none loads none of it.
#pragma once

#include <QString>

class QDeadlineTimer;
class QIODevice;

// The file name of the module and the name of its entry, of type orvane::tools::OpenPdf.
#define ORVANE_PDF_MODULE "orvane-pdf.so"
#define ORVANE_PDF_ENTRY "orvane_open_pdf"

namespace orvane::tools {

// An opened PDF. Reads its file as it is asked, so the file outlives it.
class PdfPages {
public:
    PdfPages() = default;
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;
    virtual ~PdfPages() = default;

    virtual bool locked() const = 0;
    virtual int count() const = 0;
    // The text of page `index`, word by word in reading order: a space where the page leaves one, a line
    // feed where a line ends; empty for a page that cannot be read. Extraction stops when the deadline
    // passes, even inside the page; `cut` then says so.
    virtual QString text(int index, const QDeadlineTimer &deadline, bool &cut) const = 0;
};

// The entry: the PDF in `file`, or null when it cannot be opened as one.
using OpenPdf = PdfPages *(*)(QIODevice *file);

} // namespace orvane::tools
