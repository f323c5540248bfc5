// The main window's left column: the application's own pages, the places of the home window that the
// Home model offers, the six clean-up lists with their counts, and the saved searches. Its selection is
// its own, kept in step with the root model both ways: choosing a row moves the root model, and any
// other move of the root model (menus, links in pages, back and forward in Home) moves the selection,
// each without causing the other again. Main thread only.
#pragma once

#include "OrvaneDesign/Page/KeyedRows.h"
#include "OrvaneHomeUI/Sidebar/HomeSidebar.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Root/SavedSearches.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

namespace orvane::quon {

struct QuonSidebarRow {
    QString title;
    QString symbol;
    homeui::SidebarTrailing trailing;
    QuonTarget target;
    std::optional<QUuid> savedSearch; // a saved search's row, which can be removed

    bool operator==(const QuonSidebarRow &) const = default;
};

struct QuonSidebarSection {
    QString id;
    QString title; // empty: no header
    QList<QuonSidebarRow> rows;

    bool operator==(const QuonSidebarSection &) const = default;
};

class QuonSidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::quon::QuonProduct *product READ product WRITE setProduct NOTIFY productChanged)
    // Each {id, title, rows: [{key, title, symbol, trailing ({count} or {badge} or {}), place,
    // removable}]}; `place` counts rows across sections, `key` tells a row from the others of its section
    // (a saved search's id, another row's title).
    Q_PROPERTY(QVariantList sections READ sectionsForViews NOTIFY sectionsChanged)
    // The same sections as rows kept by their ids, each with its rows in a list of rows kept by their
    // keys, for the view: a count that changes changes its row in place, and sections that change
    // nothing make nothing again.
    Q_PROPERTY(QObject *sectionRows READ sectionRows CONSTANT)
    // The index of the selected row (the "Home" row at the Home overview); -1 when no row carries it.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)

public:
    explicit QuonSidebarModel(QObject *parent = nullptr);

    // The sections for the Home model's sidebar sections, its clean-up cards (none before it read them)
    // and the saved searches.
    static QList<QuonSidebarSection> sectionsFor(const QList<homeui::SidebarSection> &home,
                                                 const std::optional<QList<CleanUpCard>> &cleanUp,
                                                 const QList<SavedSearches::Saved> &saved);

    QuonProduct *product() const { return m_product; }
    // Starts the selection from the product's target.
    void setProduct(QuonProduct *product);

    const QList<QuonSidebarSection> &sections() const { return m_sections; }
    QVariantList sectionsForViews() const;
    QObject *sectionRows() { return &m_sectionRows; }
    const std::optional<QuonTarget> &selection() const { return m_selection; }
    int selectedIndex() const;

    // The user's choice: the selection becomes the target, and the root model follows it.
    void select(const std::optional<QuonTarget> &target);
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void removeSavedSearch(int index);

signals:
    void productChanged();
    void sectionsChanged();
    void selectionChanged();

private:
    void rebuild();
    void targetMoved();
    std::optional<QuonSidebarRow> rowAt(int index) const;

    QPointer<QuonProduct> m_product;
    QList<QuonSidebarSection> m_sections;
    design::KeyedMapRows m_sectionRows { { "id", "title", "rows" }, "id" };
    // Each section's rows, by the section's id; children of the model, kept while it lives.
    QHash<QString, design::KeyedMapRows *> m_rowsOfSections;
    std::optional<QuonTarget> m_selection;
    bool m_moving = false; // the root model follows the user's choice
};

} // namespace orvane::quon
