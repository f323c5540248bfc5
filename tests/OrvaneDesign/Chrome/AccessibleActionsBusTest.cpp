// Named accessibility actions as a screen reader sees them: a Qt Quick program on a private X server
// shows a file row, and a client of the private accessibility bus (libatspi, as Orca uses it) reads the
// row's actions through its Action interface and runs them by their place in that list.
#include "tests/Support/AccessibilityScene.h"

#include <QThread>

#include <atspi/atspi.h>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::design {
namespace {

struct BusTestUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using BusTestHeld = std::unique_ptr<AtspiAccessible, BusTestUnref>;

QString busTestText(gchar *text, GError *&error)
{
    if (error) {
        g_error_free(error);
        error = nullptr;
        return QString();
    }
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// The element of that name in the program's application (searched breadth first, at most 500
// elements), once the program has registered with the accessibility bus.
BusTestHeld busTestElement(qint32 pid, const QString &name)
{
    for (int attempt = 0; attempt < 150; ++attempt, QThread::msleep(100)) {
        BusTestHeld desktop(atspi_get_desktop(0));
        GError *error = nullptr;
        const int apps = desktop ? atspi_accessible_get_child_count(desktop.get(), &error) : 0;
        if (error) {
            g_error_free(error);
            continue;
        }
        for (int a = 0; a < apps; ++a) {
            BusTestHeld app(atspi_accessible_get_child_at_index(desktop.get(), a, nullptr));
            if (!app || qint32(atspi_accessible_get_process_id(app.get(), nullptr)) != pid)
                continue;
            std::deque<BusTestHeld> waiting;
            waiting.push_back(std::move(app));
            for (int seen = 0; !waiting.empty() && seen < 500; ++seen) {
                BusTestHeld element = std::move(waiting.front());
                waiting.pop_front();
                if (busTestText(atspi_accessible_get_name(element.get(), &error), error) == name)
                    return element;
                const int children = atspi_accessible_get_child_count(element.get(), nullptr);
                for (int c = 0; c < children; ++c)
                    if (AtspiAccessible *child
                        = atspi_accessible_get_child_at_index(element.get(), c, nullptr))
                        waiting.emplace_back(child);
            }
        }
    }
    return nullptr;
}

TEST(AccessibleActionsBusTest, AScreenReaderListsAndRunsTheNamedActions)
{
    testing::AccessibilityScene scene(QStringLiteral(ORVANE_ACTIONS_PROBE), {});
    if (!scene.problem.isEmpty())
        GTEST_SKIP() << scene.problem.toStdString();
    ASSERT_LE(atspi_init(), 1);
    atspi_set_timeout(5000, 5000);

    BusTestHeld row = busTestElement(scene.pid, QStringLiteral("notes.txt"));
    ASSERT_TRUE(row) << "the row is on the accessibility bus";
    EXPECT_EQ(atspi_accessible_get_role(row.get(), nullptr), ATSPI_ROLE_LIST_ITEM);
    AtspiAction *actions = atspi_accessible_get_action_iface(row.get());
    ASSERT_TRUE(actions) << "the row has the Action interface";
    const std::unique_ptr<AtspiAction, BusTestUnref> heldActions(actions);

    GError *error = nullptr;
    const int count = atspi_action_get_n_actions(actions, &error);
    ASSERT_FALSE(error);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(busTestText(atspi_action_get_action_name(actions, i, &error), error));
    EXPECT_EQ(names, (QStringList { "Press", "Open", "Show in File Manager" }));

    for (const QString &name : { QStringLiteral("Show in File Manager"), QStringLiteral("Open") }) {
        const int index = int(names.indexOf(name));
        ASSERT_GE(index, 0) << name.toStdString();
        EXPECT_TRUE(atspi_action_do_action(actions, index, &error)) << name.toStdString();
        ASSERT_FALSE(error) << name.toStdString();
        EXPECT_TRUE(scene.said("ran " + name.toUtf8(), 5000)) << name.toStdString();
    }
}

} // namespace
} // namespace orvane::design
