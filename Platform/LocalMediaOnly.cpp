#include "Platform/LocalMediaOnly.h"

#include <QtGlobal>

#include <gst/gst.h>
#include <mutex>

namespace orvane::platform {

bool mediaElementMayStay(const QString &klass, bool readsAddresses, const QStringList &schemes)
{
    const QStringList words = klass.split(QLatin1Char('/'));
    if (words.contains(QStringLiteral("Network")) || words.contains(QStringLiteral("Adaptive")))
        return false;
    if (!readsAddresses)
        return true;
    // A source of addresses stays only when it reads local files and nothing else.
    for (const QString &scheme : schemes)
        if (scheme.compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QStringList keepMediaLocal()
{
    static std::once_flag once;
    QStringList removed;
    std::call_once(once, [&removed] {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return;
        GstRegistry *registry = gst_registry_get();
        GList *features = gst_registry_get_feature_list(registry, GST_TYPE_ELEMENT_FACTORY);
        for (GList *each = features; each; each = each->next) {
            auto *factory = GST_ELEMENT_FACTORY(each->data);
            const gchar *klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
            const bool readsAddresses = gst_element_factory_get_uri_type(factory) == GST_URI_SRC;
            QStringList schemes;
            if (readsAddresses)
                if (const gchar *const *protocols = gst_element_factory_get_uri_protocols(factory))
                    for (const gchar *const *protocol = protocols; *protocol; ++protocol)
                        schemes << QString::fromUtf8(*protocol);
            if (mediaElementMayStay(QString::fromUtf8(klass ? klass : ""), readsAddresses, schemes))
                continue;
            removed << QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
            gst_registry_remove_feature(registry, GST_PLUGIN_FEATURE(factory));
        }
        gst_plugin_feature_list_free(features);
        // The player asks the framework only where sound goes. A provider of other devices (cameras,
        // Vulkan GPUs) would only probe hardware when the first player starts: the Vulkan one opens a
        // GPU instance, and on a computer without a Vulkan driver keeps the error it got.
        GList *providers = gst_registry_get_feature_list(registry, GST_TYPE_DEVICE_PROVIDER_FACTORY);
        for (GList *each = providers; each; each = each->next) {
            auto *factory = GST_DEVICE_PROVIDER_FACTORY(each->data);
            const gchar *klass
                = gst_device_provider_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
            if (QString::fromUtf8(klass ? klass : "")
                    .split(QLatin1Char('/'))
                    .contains(QStringLiteral("Audio")))
                continue;
            removed << QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
            gst_registry_remove_feature(registry, GST_PLUGIN_FEATURE(factory));
        }
        gst_plugin_feature_list_free(providers);
    });
    return removed;
}

} // namespace orvane::platform
