/*
 * Reads a draft on a worker pool and brings the result back to the GUI thread, where the fields
 * change. Each new file raises m_generation, and a result counts only if its number is still the
 * newest, in whatever order the readings end.
 */
#include "OrvaneDesign/Files/DraftReading.h"

#include "OrvaneDesign/Files/FileViewReaders.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/Paths.h"

#include <QGuiApplication>
#include <QPointer>

namespace orvane::design {

DraftReading::DraftReading(QObject *parent)
    : QObject(parent)
{
}

void DraftReading::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_file = file;
    emit fileChanged();
    // The earlier draft's fields stay until another is shown, so a view must go by state.
    m_state = QStringLiteral("reading");
    m_unreadable.clear();
    emit readingChanged();
    const int generation = ++m_generation;
    QPointer<DraftReading> self(this);
    const QString path = platform::urlPath(file);
    poolFor(Quality::userInitiated).start([self, path, generation, reader = fileViewReaders::current()] {
        const DraftMessage::FileReading reading
            = reader ? reader->draft(path) : DraftMessage::FileReading(DraftMessage::Unreadable {});
        // Posted to qApp because this object may be gone by then; self is tested on the GUI
        // thread, before any member is touched.
        QMetaObject::invokeMethod(qApp, [self, reading, generation] {
            if (!self || self->m_generation != generation)
                return;
            if (const auto *draft = std::get_if<DraftMessage>(&reading)) {
                self->m_to = draft->to;
                self->m_subject = draft->subject;
                self->m_body = draft->body;
                self->m_attachments = draft->attachments;
                self->m_state = QStringLiteral("shown");
            } else {
                self->m_unreadable = std::holds_alternative<DraftMessage::TooLarge>(reading)
                    ? QStringLiteral("This email is too large for Orvane to show. Open it in Mail to see it.")
                    : QStringLiteral("Orvane can't read this draft. Open it in Mail to see it.");
                self->m_state = QStringLiteral("refused");
            }
            emit self->readingChanged();
        });
    });
}

} // namespace orvane::design
