/*
 * Holds a page's three flags, signals each one only when it really changes, and works out from
 * them what an item or a help text may do.
 */
#include "OrvaneDesign/Page/PageShowing.h"

#include <QCoreApplication>
#include <QThread>

namespace orvane::design {

PageShowing::PageShowing(QObject *parent)
    : QObject(parent)
{
}

PageShowing::PageShowing(bool isShown, bool travels, bool isEnabled, QObject *parent)
    : QObject(parent)
    , m_shown(isShown)
    , m_travels(travels)
    , m_enabled(isEnabled)
{
}

void PageShowing::set(bool isShown, bool travels, bool isEnabled)
{
    Q_ASSERT(!QCoreApplication::instance()
             || QThread::currentThread() == QCoreApplication::instance()->thread());
    if (isShown != m_shown || isEnabled != m_enabled) {
        // Raised before either signal, so that a directly connected handler finds it set; travels
        // changes only after it is lowered.
        m_instant = true;
        if (isShown != m_shown) {
            m_shown = isShown;
            emit isShownChanged();
        }
        if (isEnabled != m_enabled) {
            m_enabled = isEnabled;
            emit isEnabledChanged();
        }
        m_instant = false;
    }
    if (travels != m_travels) {
        m_travels = travels;
        emit travelsChanged();
    }
}

QString RequestTravel::id(const QString &words)
{
    QString line = words;
    // Only empty parts are skipped: "\nHi\nthere" gives "words:Hi", while a first line of blanks
    // trims to a bare "words:".
    for (const QString &part : words.split(u'\n', Qt::SkipEmptyParts)) {
        line = part;
        break;
    }
    return QStringLiteral("words:") + line.trimmed();
}

QString RequestTravel::fileID(const QString &path)
{
    return QStringLiteral("file:") + path;
}

TravelIdentity RequestTravel::identity(const QString &id, const PageShowing *showing)
{
    // An id ending in a colon, such as the bare "words:", rests; otherwise unrelated items with
    // empty words would share one flying identity.
    if (PageShowing::travels(showing) && !id.endsWith(u':'))
        return { id, true };
    return { QStringLiteral("resting ") + id, false };
}

bool madeWhenShown(std::optional<int> making, std::optional<int> step)
{
    if (!making)
        return true;
    // With making at 2, content of steps 0 to 2 shows and step 3 waits; content without a step
    // waits until the page is fully made.
    return step && *step <= *making;
}

QString pageHelp(const QString &text, const PageShowing *showing)
{
    return PageShowing::isShown(showing) ? text : QString();
}

} // namespace orvane::design
