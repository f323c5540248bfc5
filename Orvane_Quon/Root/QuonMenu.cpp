/*
 * Passes the menu's commands to the root model, which is asked for anew on every call because it
 * may not exist yet. Showing settings or a page and cleaning up bring the window forward first, so
 * they have a visible effect even without a model. Undo's state is relayed from the removals once
 * productMade has connected them.
 */
#include "Orvane_Quon/Root/QuonMenu.h"

#include "Orvane_Quon/Root/QuonProduct.h"

#include <QCoreApplication>

namespace orvane::quon {

QuonMenu::QuonMenu(std::function<void()> showWindow, std::function<QuonProduct *()> product, QObject *parent)
    : QObject(parent)
    , m_showWindow(std::move(showWindow))
    , m_product(std::move(product))
{
}

void QuonMenu::showSettings()
{
    m_showWindow();
    if (QuonProduct *product = m_product())
        product->window().setPage(QuonPage::settings);
}

void QuonMenu::showPage(const QString &name)
{
    m_showWindow();
    const std::optional<QuonPage> page = quonPageNamed(name);
    if (!page)
        return;
    if (QuonProduct *product = m_product())
        product->window().setPage(*page);
}

void QuonMenu::cleanUp()
{
    m_showWindow();
    if (QuonProduct *product = m_product())
        product->requestCleanUp();
}

void QuonMenu::undoLast()
{
    // The act is taken at once; the confirmation tells the end.
    if (QuonProduct *product = m_product(); product && product->removals())
        static_cast<void>(product->removals()->undo());
}

void QuonMenu::checkForUpdates()
{
    QuonProduct *product = m_product();
    if (!product)
        return;
    product->startUpdateCheck();
    product->window().setPage(QuonPage::settings);
}

bool QuonMenu::canUndo() const
{
    const QuonProduct *product = m_product();
    return product && product->removals() && product->removals()->canUndo();
}

QString QuonMenu::version() const
{
    return QCoreApplication::applicationVersion();
}

// Meant to be called once per model: every call adds another connection, and a second would repeat
// each signal.
void QuonMenu::productMade()
{
    if (QuonProduct *product = m_product(); product && product->removals())
        connect(product->removals(), &QuonRemovals::undoableChanged, this, &QuonMenu::canUndoChanged);
    // Sent even without a change in the removals, as the menu may have read canUndo as false
    // before the model existed.
    emit canUndoChanged();
}

} // namespace orvane::quon
