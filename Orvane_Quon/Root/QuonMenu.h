// The main menu's own commands, sent by the menu bar of the main window: show the settings, show a page,
// clean up, undo the last removal and check for updates. Every other item is the window's or the
// focused field's own. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <functional>

namespace orvane::quon {

class QuonProduct;

class QuonMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application delegate makes the menu's commands.")
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    // `showWindow` brings the main window forward; `product` answers the root model once start-up has
    // made it, none before or after a failure.
    QuonMenu(std::function<void()> showWindow, std::function<QuonProduct *()> product,
             QObject *parent = nullptr);

    Q_INVOKABLE void showSettings();
    // A page by its name ("home", "health", "storage", "privacy"); another name only shows the window.
    Q_INVOKABLE void showPage(const QString &name);
    Q_INVOKABLE void cleanUp();
    // Puts back the root model's undoable act, when it holds one.
    Q_INVOKABLE void undoLast();
    Q_INVOKABLE void checkForUpdates();

    // Undo is offered only while the root model holds an act to put back.
    bool canUndo() const;
    QString version() const;

    // Start-up made the root model: Undo follows it from now on.
    void productMade();

signals:
    void canUndoChanged();

private:
    std::function<void()> m_showWindow;
    std::function<QuonProduct *()> m_product;
};

} // namespace orvane::quon
