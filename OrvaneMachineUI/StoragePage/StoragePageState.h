// The Storage page's state for QML: the presenter's view of the model's values, redone whenever the
// model changes, as list models and maps the page binds to, and the page's actions. The heading's age of
// the reading is told again each time the page is shown and each minute while it is shown (the figures
// are not read again for it). Main thread only.
#pragma once

#include "OrvaneDesign/Layout/ShareBar.h"
#include "OrvaneDesign/Page/KeyedRows.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane {
class Clock;
}

namespace orvane::machineui {

class StorageModel;

class StoragePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's shell with the root model's storage model.")
    Q_PROPERTY(bool measuring READ measuring NOTIFY changed)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY changed)
    Q_PROPERTY(QString headingLine READ headingLine NOTIFY changed)
    Q_PROPERTY(QString cleaningNote READ cleaningNote NOTIFY changed)
    Q_PROPERTY(QVariant held READ held NOTIFY changed)
    // One row per safety class shown, keyed by its id, with the roles id, title, explanation, total,
    // freeLabel, freeRequest and rows (a list of the section's rows); a model (a QObject here, as
    // FileBrowserState.rows, for Qt 6.4's QML tools).
    Q_PROPERTY(QObject *sections READ sectionsModel CONSTANT)
    // The legend's parts keyed by id, with the roles id, title and size; a model, as sections.
    Q_PROPERTY(QObject *legend READ legendModel CONSTANT)
    // The bar's segments keyed by id, with the roles id, x and width; a model, as sections, so a segment
    // that moves keeps its delegate and glides.
    Q_PROPERTY(QObject *barPlaces READ barPlacesModel CONSTANT)
    Q_PROPERTY(QString barReadOut READ barReadOut NOTIFY changed)
    Q_PROPERTY(QVariant outOfSight READ outOfSight NOTIFY changed)
    // Which of the recently deleted section's buttons show: each only when its action is given.
    Q_PROPERTY(bool putsBack MEMBER m_putsBack NOTIFY actionsChanged)
    Q_PROPERTY(bool showsHeld MEMBER m_showsHeld NOTIFY actionsChanged)
    Q_PROPERTY(bool emptiesHeld MEMBER m_emptiesHeld NOTIFY actionsChanged)

public:
    // How often the heading's age is told again while the page is shown.
    static constexpr std::chrono::minutes headingRefresh { 1 };

    // `appName` is the application's shown name; `clock` gives the reference of "Checked … ago" and
    // the minutes the heading follows, and outlives the state.
    StoragePageState(StorageModel &model, QString appName, Clock &clock, QObject *parent = nullptr);
    ~StoragePageState() override;

    bool measuring() const { return m_measuring; }
    bool isScanning() const;
    QString headingLine() const { return m_headingLine; }
    QString cleaningNote() const { return m_cleaningNote; }
    // {title, detail, line}, or an empty map when no section shows.
    QVariant held() const { return m_held; }
    const QVariantList &sections() const { return m_sections.rows(); }
    design::KeyedMapRows *sectionsModel() { return &m_sections; }
    const QVariantList &legend() const { return m_legend.rows(); }
    design::KeyedMapRows *legendModel() { return &m_legend; }
    // Each segment ever shown, as {id, x, width} in fractions of the bar; gone ones at zero width.
    const QVariantList &barPlaces() const { return m_barPlaces.rows(); }
    design::KeyedMapRows *barPlacesModel() { return &m_barPlaces; }
    QString barReadOut() const { return m_barReadOut; }
    // {title, accessLine, partialLine, opensSettings, scansEverything}, or an empty map.
    QVariant outOfSight() const { return m_outOfSight; }

    // The page came on screen: read once when there is nothing to show yet; the heading tells the
    // reading's age as of now, and again each minute until the page goes.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isShown() const { return bool(m_shown); }
    Q_INVOKABLE void scanAgain();
    Q_INVOKABLE void scanEverything();
    // Gives the recently deleted section's actions; an absent one hides its button.
    void setHeldActions(std::function<void()> putBack, std::function<void()> show,
                        std::function<void()> empty);
    Q_INVOKABLE void putBackHeld() const;
    Q_INVOKABLE void showHeld() const;
    Q_INVOKABLE void emptyHeld() const;

signals:
    void changed();
    void actionsChanged();
    // A request sentence for the shell ("Free up space by clearing …").
    void ask(const QString &sentence);
    // A trip to the settings of a permission ("fullDiskAccess").
    void openSettings(const QString &permission);

private:
    void update();
    void tellHeading();
    QCoro::Task<> followMinutes(CancellationFlag shown);

    QPointer<StorageModel> m_model;
    QString m_appName;
    Clock &m_clock;
    // Raised when the page goes; present while it is shown.
    std::optional<CancellationFlag> m_shown;
    design::GlidingShares m_glide;
    bool m_measuring = true;
    QString m_headingLine;
    QString m_cleaningNote;
    QVariantMap m_held;
    design::KeyedMapRows m_sections {
        { "id", "title", "explanation", "total", "freeLabel", "freeRequest", "rows" }, "id"
    };
    design::KeyedMapRows m_legend { { "id", "title", "size" }, "id" };
    design::KeyedMapRows m_barPlaces { { "id", "x", "width" }, "id" };
    QString m_barReadOut;
    QVariantMap m_outOfSight;
    std::function<void()> m_putBack;
    std::function<void()> m_show;
    std::function<void()> m_empty;
    bool m_putsBack = false;
    bool m_showsHeld = false;
    bool m_emptiesHeld = false;
};

} // namespace orvane::machineui
