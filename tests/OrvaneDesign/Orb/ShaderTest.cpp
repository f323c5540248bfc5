// The orb's compiled shaders are in the resources and take exactly the arguments the views hand them.
#include "OrvaneDesign/Orb/OrbDriver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// The names and types of the shader's uniform members, from the shader baker's reflection.
QStringList uniformMembers(const QString &resource)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("shader.qsb"));
    if (!QFile::copy(resource, copy))
        return { QStringLiteral("(missing resource)") };
    QProcess qsb;
    qsb.start(QStringLiteral(ORVANE_QSB_BINARY), { QStringLiteral("--dump"), copy });
    qsb.waitForFinished(30000);
    const QString dump = QString::fromUtf8(qsb.readAllStandardOutput());
    const qsizetype start = dump.indexOf(QStringLiteral("Reflection info: "));
    if (start < 0)
        return { QStringLiteral("(no reflection)") };
    // The reflection is one JSON object; the dump goes on after its closing brace.
    const QString rest = dump.mid(start + 17);
    QJsonParseError error;
    int depth = 0;
    qsizetype end = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == u'{')
            ++depth;
        else if (rest[i] == u'}' && --depth == 0) {
            end = i + 1;
            break;
        }
    }
    const QJsonObject reflection = QJsonDocument::fromJson(rest.left(end).toUtf8(), &error).object();
    QStringList members;
    for (const QJsonValue block : reflection.value(QStringLiteral("uniformBlocks")).toArray()) {
        for (const QJsonValue member : block.toObject().value(QStringLiteral("members")).toArray())
            members << member.toObject().value(QStringLiteral("name")).toString() + u' '
                    + member.toObject().value(QStringLiteral("type")).toString();
    }
    return members;
}

TEST(OrbShaderTest, TheGlassShaderTakesTheCanvasTheBlobBlockAndTheFrameBlock)
{
    EXPECT_TRUE(OrbShaderSupport::shared().hasFunction());
    const QStringList expected {
        "qt_Matrix mat4", "qt_Opacity float", "canvasSize vec2", "blob0 vec4",     "blob1 vec4",
        "blob2 vec4",     "blob3 vec4",       "blob4 vec4",      "place0 vec4",    "place1 vec4",
        "place2 vec4",    "place3 vec4",      "place4 vec4",     "baseHalo0 vec4", "baseHalo1 vec4",
        "frame0 vec4",    "frame1 vec4",      "frame2 vec4",     "frame3 vec4",
    };
    EXPECT_EQ(uniformMembers(QStringLiteral(":/OrvaneDesign/shaders/orvaneOrbGlass.frag.qsb")), expected);
    // Every member the shader reads is a property the driver hands over.
    for (const QString &member : expected.mid(3)) {
        const QByteArray name = member.section(u' ', 0, 0).toLatin1();
        EXPECT_GE(OrbDriver::staticMetaObject.indexOfProperty(name.constData()), 0) << name.constData();
    }
}

TEST(OrbShaderTest, TheStageShaderTakesSizeRadiusScaleAndTwoColours)
{
    EXPECT_EQ(uniformMembers(QStringLiteral(":/OrvaneDesign/shaders/orvaneOrbStage.frag.qsb")),
              (QStringList { "qt_Matrix mat4", "qt_Opacity float", "stageSize vec2", "radius float",
                             "displayScale float", "c1 vec4", "c2 vec4" }));
}

// The blur of arrivals reads the one value GivesWayBlur.qml hands over besides Qt's own, by that name.
TEST(OrbShaderTest, TheArrivalBlurTakesItsSpread)
{
    EXPECT_EQ(uniformMembers(QStringLiteral(":/OrvaneDesign/shaders/givesWayBlur.frag.qsb")),
              (QStringList { "qt_Matrix mat4", "qt_Opacity float", "spread vec2" }));
}

} // namespace
} // namespace orvane::design
