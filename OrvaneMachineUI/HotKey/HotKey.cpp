/*
 * Holds system-wide keyboard shortcuts and tells why one could not be had. makeHotKeyRegistrar
 * picks a backend behind a shared interface, and a HotKey asks it for chords under the one id it
 * took when it was made. registerFirst keeps the first chord that is granted; m_chord is set only
 * while one is held, and unregister relies on that. The registrar is kept by reference and may be
 * called from the destructor, so it must outlive the HotKey. Chords carry modifier bits, which the
 * X11 and portal backends translate into their own form.
 */
#include "OrvaneMachineUI/HotKey/HotKey.h"

#include "OrvaneCore/ComputerWords.h"
#include "Platform/GlobalHotKeys.h"
#include "Platform/PortalShortcuts.h"

#include <QtGlobal>

#include <atomic>
#include <limits>

namespace orvane::machineui {
namespace {

constexpr quint32 hotKeySpaceCode = 49;
// Each modifier has a bit of its own, so a chord can combine them with "or": Control with Option
// is 0x1800.
constexpr quint32 hotKeyCommand = 0x0100;
constexpr quint32 hotKeyShift = 0x0200;
constexpr quint32 hotKeyOption = 0x0800;
constexpr quint32 hotKeyControl = 0x1000;

std::atomic<quint32> hotKeyNextID { 1 };

quint32 hotKeyTakeID()
{
    // fetch_add returns the value before the addition, so the first id is 1 and two threads cannot
    // get the same one.
    const quint32 id = hotKeyNextID.fetch_add(1);
    // An id used twice would let one shortcut run another's action: stop rather than wrap.
    if (id == 0 || id == std::numeric_limits<quint32>::max())
        qFatal("The hot key ids are used up.");
    return id;
}

// Keys grabbed on the X11 display: Command is Control and Option is Alt.
class X11HotKeyRegistrar final : public HotKeyRegistering {
public:
    explicit X11HotKeyRegistrar(std::unique_ptr<platform::X11HotKeys> keys)
        : m_keys(std::move(keys))
    {
    }

    bool registerChord(const HotKeyChord &chord, quint32 id, std::function<void()> action) override
    {
        // Only the space bar has a translation to an X key symbol here; a chord on another key is
        // refused before anything is grabbed.
        if (chord.keyCode != hotKeySpaceCode)
            return false;
        quint16 mask = 0;
        // Control and Command share one X11 bit, so shiftCommandSpace is grabbed as Control and
        // Shift with the space bar.
        if (chord.modifiers & (hotKeyControl | hotKeyCommand))
            mask |= platform::X11HotKeys::control;
        if (chord.modifiers & hotKeyOption)
            mask |= platform::X11HotKeys::alt;
        if (chord.modifiers & hotKeyShift)
            mask |= platform::X11HotKeys::shift;
        constexpr quint32 space = 0x0020; // the X key symbol of the space bar
        return m_keys->grab(id, space, mask, std::move(action));
    }
    void unregisterChord(quint32 id) override { m_keys->release(id); }
    bool isAvailable() const override { return true; }

private:
    std::unique_ptr<platform::X11HotKeys> m_keys;
};

// Shortcuts the desktop holds through its portal; the desktop may let the user pick other keys.
class PortalHotKeyRegistrar final : public HotKeyRegistering {
public:
    PortalHotKeyRegistrar(std::unique_ptr<platform::PortalShortcuts> shortcuts, HotKeyPurpose purpose)
        : m_shortcuts(std::move(shortcuts))
        , m_purpose(std::move(purpose))
    {
    }

    bool registerChord(const HotKeyChord &chord, quint32 id, std::function<void()> action) override
    {
        if (chord.keyCode != hotKeySpaceCode)
            return false;
        // The purpose's name and description go along with the keys, and the id ties the binding
        // to the later release.
        return m_shortcuts->bind(id, { m_purpose.name, m_purpose.description, portalTrigger(chord) },
                                 std::move(action));
    }
    void unregisterChord(quint32 id) override { m_shortcuts->release(id); }
    bool isAvailable() const override { return true; }

private:
    std::unique_ptr<platform::PortalShortcuts> m_shortcuts;
    HotKeyPurpose m_purpose;
};

// Stands in when no backend can be opened, so a HotKey never has to deal with a null registrar.
// Its isAvailable answer makes registerFirst report "unavailable" instead of "taken".
class NoHotKeyRegistrar final : public HotKeyRegistering {
public:
    bool registerChord(const HotKeyChord &, quint32, std::function<void()>) override { return false; }
    void unregisterChord(quint32) override { }
    bool isAvailable() const override { return false; }
};

} // namespace

// Made on the first call and kept until the program ends, so the reference stays valid; ofSetting
// takes the address of these chords.
const HotKeyChord &HotKeyChord::optionSpace()
{
    static const HotKeyChord chord { hotKeySpaceCode, hotKeyOption,
                                     words::chord({ words::altKey, words::spaceKey }),
                                     words::chord({ words::altKey, words::spaceKey }),
                                     QStringLiteral("Option-Space") };
    return chord;
}

const HotKeyChord &HotKeyChord::controlOptionSpace()
{
    static const HotKeyChord chord { hotKeySpaceCode, hotKeyControl | hotKeyOption,
                                     words::chord({ words::ctrlKey, words::altKey, words::spaceKey }),
                                     words::chord({ words::ctrlKey, words::altKey, words::spaceKey }),
                                     QStringLiteral("Control-Option-Space") };
    return chord;
}

const HotKeyChord &HotKeyChord::shiftCommandSpace()
{
    // The texts name the Ctrl key although the bit is Command, because the backends map Command to
    // Control.
    static const HotKeyChord chord { hotKeySpaceCode, hotKeyShift | hotKeyCommand,
                                     words::chord({ words::ctrlKey, words::shiftKey, words::spaceKey }),
                                     words::chord({ words::ctrlKey, words::shiftKey, words::spaceKey }),
                                     QStringLiteral("Shift-Command-Space") };
    return chord;
}

// Finds the chord whose words or earlierWords equal the saved text exactly, so settings in either
// wording are understood. Any other text gives none.
std::optional<HotKeyChord> HotKeyChord::ofSetting(const QString &setting)
{
    for (const HotKeyChord *chord : { &controlOptionSpace(), &optionSpace(), &shiftCommandSpace() })
        if (chord->words == setting || chord->earlierWords == setting)
            return *chord;
    return std::nullopt;
}

HotKey::HotKey(HotKeyRegistering &registrar, std::function<void()> action)
    : m_registrar(registrar)
    , m_action(std::move(action))
    , m_id(hotKeyTakeID())
{
}

HotKey::~HotKey()
{
    unregister();
}

quint32 HotKey::peekNextID()
{
    return hotKeyNextID.load();
}

std::optional<QString> HotKey::refusalSentence() const
{
    if (!m_refusal)
        return std::nullopt;
    return *m_refusal == HotKeyRefusal::taken ? QStringLiteral("Another app already uses this shortcut.")
                                              : unavailableShortcutsSentence();
}

QString unavailableShortcutsSentence()
{
    return QStringLiteral("Global shortcuts are not available on this desktop.");
}

std::optional<HotKeyChord> HotKey::registerFirst(const QList<HotKeyChord> &chords)
{
    // The old chord is let go first, since the new one is registered under the same id. If all the
    // new chords are refused, the old one is not brought back.
    unregister();
    m_refusal.reset();
    for (const HotKeyChord &chord : chords) {
        // The action is passed as a copy, so m_action is still there for the next chord or a later
        // registration.
        if (m_registrar.registerChord(chord, m_id, m_action)) {
            m_chord = chord;
            return chord;
        }
    }
    // An empty list means that no shortcut is wanted, so it leaves no refusal behind.
    if (!chords.isEmpty())
        m_refusal = m_registrar.isAvailable() ? HotKeyRefusal::taken : HotKeyRefusal::unavailable;
    return std::nullopt;
}

void HotKey::unregister()
{
    // m_chord is set only after a successful registration, so a second call, or a destructor after
    // a refusal, does not reach the registrar.
    if (!m_chord)
        return;
    m_registrar.unregisterChord(m_id);
    m_chord.reset();
}

// An unknown setting leaves the shortcut off with no refusal to show. A known one is tried alone,
// without the second choice that chords offers for optionSpace.
void HotKey::apply(const QString &setting)
{
    unregister();
    m_refusal.reset();
    if (const std::optional<HotKeyChord> chord = HotKeyChord::ofSetting(setting))
        registerFirst({ *chord });
}

namespace summonShortcut {

QString label(SummonShortcut shortcut)
{
    switch (shortcut) {
    case SummonShortcut::optionSpace:
        return HotKeyChord::optionSpace().symbols;
    case SummonShortcut::controlOptionSpace:
        return HotKeyChord::controlOptionSpace().symbols;
    case SummonShortcut::shiftCommandSpace:
        return HotKeyChord::shiftCommandSpace().symbols;
    case SummonShortcut::off:
        break;
    }
    return QStringLiteral("None");
}

QList<HotKeyChord> chords(SummonShortcut shortcut)
{
    switch (shortcut) {
    case SummonShortcut::optionSpace:
        // The order matters to registerFirst: the second chord is used only if the first is
        // refused. The other choices have no second chord.
        return { HotKeyChord::optionSpace(), HotKeyChord::controlOptionSpace() };
    case SummonShortcut::controlOptionSpace:
        return { HotKeyChord::controlOptionSpace() };
    case SummonShortcut::shiftCommandSpace:
        return { HotKeyChord::shiftCommandSpace() };
    case SummonShortcut::off:
        break;
    }
    return {};
}

// Gives the words of the first choice, which can differ from the chord in use when registerFirst
// had to take the second.
std::optional<QString> words(SummonShortcut shortcut)
{
    const QList<HotKeyChord> tried = chords(shortcut);
    if (tried.isEmpty())
        return std::nullopt;
    return tried.front().words;
}

} // namespace summonShortcut

// Writes the modifiers in a fixed order with the key last: shiftCommandSpace gives
// "SHIFT+CTRL+space" and optionSpace gives "ALT+space".
QString portalTrigger(const HotKeyChord &chord)
{
    QStringList keys;
    if (chord.modifiers & hotKeyShift)
        keys.append(QStringLiteral("SHIFT"));
    if (chord.modifiers & (hotKeyControl | hotKeyCommand))
        keys.append(QStringLiteral("CTRL"));
    if (chord.modifiers & hotKeyOption)
        keys.append(QStringLiteral("ALT"));
    keys.append(QStringLiteral("space"));
    return keys.join(QLatin1Char('+'));
}

// The portal is tried first, and X11 is opened only if that gives nothing. The result is never
// null, and the caller owns it. Only the portal backend makes use of the purpose.
std::unique_ptr<HotKeyRegistering> makeHotKeyRegistrar(const HotKeyPurpose &purpose,
                                                       const std::optional<QString> &sessionBus)
{
    if (std::unique_ptr<platform::PortalShortcuts> shortcuts = platform::PortalShortcuts::open(sessionBus))
        return std::make_unique<PortalHotKeyRegistrar>(std::move(shortcuts), purpose);
    if (std::unique_ptr<platform::X11HotKeys> keys = platform::X11HotKeys::open())
        return std::make_unique<X11HotKeyRegistrar>(std::move(keys));
    return std::make_unique<NoHotKeyRegistrar>();
}

} // namespace orvane::machineui
