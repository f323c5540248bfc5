#include "OrvaneSpec/Concurrency/ThreadMailbox.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace orvane {

namespace {

// The receiver of one thread's posted work. Its thread affinity is what makes queued calls run there.
class Receiver final : public QObject {
public:
    Receiver(std::shared_ptr<Mutex<QObject *>> target, QObject *parent)
        : QObject(parent)
        , m_target(std::move(target))
    {
        m_target->withLock([this](QObject *&receiver) { receiver = this; });
    }

    ~Receiver() override
    {
        // Posters check the pointer under the same lock, so none can post to a dying receiver.
        m_target->withLock([](QObject *&receiver) { receiver = nullptr; });
    }

    const std::shared_ptr<Mutex<QObject *>> &target() const { return m_target; }

private:
    std::shared_ptr<Mutex<QObject *>> m_target;
};

// Owns the receiver of a thread without an application object; on the application's thread the
// application owns it, so it goes while Qt is still whole.
struct ThreadReceiver {
    QPointer<Receiver> receiver;
    bool owned = false;

    ~ThreadReceiver()
    {
        if (owned) {
            delete receiver.data();
        }
    }
};

thread_local ThreadReceiver t_receiver;

} // namespace

ThreadMailbox ThreadMailbox::current()
{
    if (!t_receiver.receiver) {
        QCoreApplication *const app = QCoreApplication::instance();
        const bool onAppThread = app != nullptr && app->thread() == QThread::currentThread();
        t_receiver.receiver = new Receiver(std::make_shared<Target>(nullptr), onAppThread ? app : nullptr);
        t_receiver.owned = !onAppThread;
    }
    return ThreadMailbox(t_receiver.receiver->target());
}

void ThreadMailbox::post(std::function<void()> work) const
{
    if (!m_target) {
        return;
    }
    m_target->withLock([&work](QObject *receiver) {
        if (receiver != nullptr) {
            QMetaObject::invokeMethod(receiver, std::move(work), Qt::QueuedConnection);
        }
    });
}

} // namespace orvane
