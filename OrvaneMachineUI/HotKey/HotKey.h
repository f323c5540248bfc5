// The global shortcut: one chord that runs an action whichever application is in front. `HotKey` is one
// shortcut with its action, registered through a `HotKeyRegistering` registrar chosen at start-up;
// `SummonShortcut` lists the choices the settings offer. Chords keep the Mac's key code and modifier
// masks as data; on this system Command is Control and Option is Alt. Main thread only.
#pragma once

#include "OrvaneCore/ComputerWords.h"
#include "OrvaneCore/Enumeration.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::machineui {

struct HotKeyChord {
    quint32 keyCode = 0; // the Mac's virtual key code (49: Space)
    quint32 modifiers = 0; // command 0x0100, shift 0x0200, option 0x0800, control 0x1000
    QString symbols; // "Ctrl+Alt+Space", the desktop's form shown to the user
    QString words; // what the settings store: the desktop's form too
    QString earlierWords; // "Control-Option-Space": the form earlier versions stored, still read

    static const HotKeyChord &optionSpace();
    static const HotKeyChord &controlOptionSpace();
    static const HotKeyChord &shiftCommandSpace();
    // The chord a stored setting names, in the desktop's form or the earlier one; none for "Off" or any
    // other text.
    static std::optional<HotKeyChord> ofSetting(const QString &setting);

    bool operator==(const HotKeyChord &) const = default;
};

inline size_t qHash(const HotKeyChord &chord, size_t seed = 0)
{
    return qHashMulti(seed, chord.keyCode, chord.modifiers, chord.symbols, chord.words, chord.earlierWords);
}

// Why the last registration left no chord.
enum class HotKeyRefusal { taken, unavailable };

class HotKeyRegistering {
public:
    virtual ~HotKeyRegistering() = default;

    // Whether the chord is now registered under `id`; registering an id again replaces its chord.
    virtual bool registerChord(const HotKeyChord &chord, quint32 id, std::function<void()> action) = 0;
    virtual void unregisterChord(quint32 id) = 0;
    // Whether this desktop lets an application hold a global shortcut at all.
    virtual bool isAvailable() const = 0;
};

class HotKey {
public:
    // The registrar is not owned and outlives the hot key. Takes the next id; registers nothing.
    HotKey(HotKeyRegistering &registrar, std::function<void()> action);
    ~HotKey();
    HotKey(const HotKey &) = delete;
    HotKey &operator=(const HotKey &) = delete;

    quint32 id() const { return m_id; }
    const std::optional<HotKeyChord> &chord() const { return m_chord; }
    // Why no chord was registered by the last registerFirst, none after one was.
    std::optional<HotKeyRefusal> refusal() const { return m_refusal; }
    // "Another app already uses this shortcut." or "Global shortcuts are not available on this desktop."
    std::optional<QString> refusalSentence() const;

    // Forgets the chord registered before, then registers the first chord the registrar accepts.
    std::optional<HotKeyChord> registerFirst(const QList<HotKeyChord> &chords);
    void unregister();

    // Applies the "panelShortcut" setting: the chord it names (either stored form), else (for "Off" or any
    // other text) none.
    void apply(const QString &setting);

    // The next id to be taken; the counter starts at 1 and is never reused.
    static quint32 peekNextID();

private:
    HotKeyRegistering &m_registrar;
    std::function<void()> m_action;
    quint32 m_id;
    std::optional<HotKeyChord> m_chord;
    std::optional<HotKeyRefusal> m_refusal;
};

// "Global shortcuts are not available on this desktop."
QString unavailableShortcutsSentence();

// The shortcut choices, in the order the settings list them.
ORVANE_ENUM(SummonShortcut, optionSpace, controlOptionSpace, shiftCommandSpace, off)

namespace summonShortcut {
QString label(SummonShortcut shortcut); // "Alt+Space", …, "None"
// The chords tried in order: Option-Space falls back to Control-Option-Space; none for off.
QList<HotKeyChord> chords(SummonShortcut shortcut);
std::optional<QString> words(SummonShortcut shortcut);
} // namespace summonShortcut

// The chord in the key words of the desktop's shortcuts portal: "CTRL+ALT+space", "ALT+space",
// "SHIFT+CTRL+space" (Command is Control, Option is Alt).
QString portalTrigger(const HotKeyChord &chord);

// What the desktop shows for a shortcut held through its portal.
struct HotKeyPurpose {
    QString name = QStringLiteral("panel");
    QString description = QStringLiteral("Open ") + words::trayPanel;
};

// The registrar of this desktop: the desktop's GlobalShortcuts portal where the session bus offers one;
// else keys grabbed on the X11 display where there is one (not under Wayland); else one that registers
// nothing and says shortcuts are not available. `sessionBus`: the environment's when none.
std::unique_ptr<HotKeyRegistering> makeHotKeyRegistrar(const HotKeyPurpose &purpose = {},
                                                       const std::optional<QString> &sessionBus
                                                       = std::nullopt);

} // namespace orvane::machineui
