// The PDF module: poppler behind one entry.
#include "OrvaneTools/Documents/PdfPages.h"

#include <QDeadlineTimer>
#include <QIODevice>

#include <memory>
#include <poppler-qt6.h>

namespace orvane::tools {
namespace {

// Owns the document; each text() call fetches its page afresh and keeps nothing of it.
class PopplerPages final : public PdfPages {
public:
    explicit PopplerPages(std::unique_ptr<Poppler::Document> document)
        : m_document(std::move(document))
    {
    }

    bool locked() const override { return m_document->isLocked(); }
    int count() const override { return m_document->numPages(); }

    QString text(int index, const QDeadlineTimer &deadline, bool &cut) const override
    {
        cut = false;
        const std::unique_ptr<Poppler::Page> page = m_document->page(index);
        if (!page)
            return {};
        // The abort callback is a plain function, so its lambda captures nothing and reaches this
        // state through a void pointer in the QVariant. The struct sits on the stack and outlives
        // the textList call that uses it.
        struct Watch {
            const QDeadlineTimer *deadline;
            bool expired = false;
        } watch { &deadline };
        const auto stop = [](const QVariant &closure) {
            auto *w = static_cast<Watch *>(closure.value<void *>());
            w->expired = w->expired || w->deadline->hasExpired();
            return w->expired;
        };
        const std::vector<std::unique_ptr<Poppler::TextBox>> boxes
            = page->textList(Poppler::Page::Rotate0, stop, QVariant::fromValue(static_cast<void *>(&watch)));
        QString text;
        for (const std::unique_ptr<Poppler::TextBox> &box : boxes) {
            text += box->text();
            // No next word means the line ends here, so the last line of a page also gets a line
            // feed.
            if (!box->nextWord())
                text += u'\n';
            else if (box->hasSpaceAfter())
                text += u' ';
        }
        // Taken from what the callback saw, not from the clock, so a deadline that passes after
        // extraction does not mark the text as cut.
        cut = watch.expired;
        return text;
    }

private:
    std::unique_ptr<Poppler::Document> m_document;
};

PdfPages *openPdf(QIODevice *file)
{
    // A password-protected file still loads, and locked() then tells.
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(file);
    return document ? new PopplerPages(std::move(document)) : nullptr;
}

// The entry's type is checked against the one the reader calls through.
[[maybe_unused]] constexpr OpenPdf entryType = &openPdf;

} // namespace
} // namespace orvane::tools

// C linkage keeps the name unmangled, so it matches ORVANE_PDF_ENTRY. The caller owns the returned
// object.
extern "C" __attribute__((visibility("default"))) orvane::tools::PdfPages *orvane_open_pdf(QIODevice *file)
{
    return orvane::tools::openPdf(file);
}
