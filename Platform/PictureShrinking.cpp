/*
 * Passes a picture's bytes through a separate helper process and takes back a smaller one. shrink
 * starts a new process for each call, feeds it, gathers its output until it ends, and leaves the
 * judging of that output to readOutput. A failure at any step gives none, never a partial picture.
 */
#include "Platform/PictureShrinking.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace orvane::platform {

namespace {

// A shrunk picture of at most a few thousand pixels a side is far smaller than this.
constexpr qint64 largestOutput = 32 * 1024 * 1024;

} // namespace

HelperPictureShrinking::HelperPictureShrinking(QString helper, std::chrono::milliseconds timeLimit)
    : m_helper(std::move(helper))
    , m_timeLimit(timeLimit)
{
}

std::optional<ShrunkPicture> HelperPictureShrinking::readOutput(const QByteArray &output, int longestSide)
{
    const qsizetype lineEnd = output.indexOf('\n');
    // Two of the largest ints and a space take 21 characters, so a longer first line cannot be a
    // plain size.
    if (lineEnd < 0 || lineEnd > 32)
        return std::nullopt;
    const QList<QByteArray> size = output.first(lineEnd).split(' ');
    if (size.size() != 2)
        return std::nullopt;
    bool wide = false;
    bool high = false;
    const int width = size[0].toInt(&wide);
    const int height = size[1].toInt(&high);
    // With a bound of 256, "256 171" passes and "257 171" does not.
    if (!wide || !high || width < 1 || height < 1 || width > longestSide || height > longestSide)
        return std::nullopt;
    const QByteArray data = output.sliced(lineEnd + 1);
    const bool png = data.startsWith("\x89PNG\r\n\x1a\n");
    const bool jpeg = data.startsWith("\xff\xd8\xff");
    if (!png && !jpeg)
        return std::nullopt;
    return ShrunkPicture { data, width, height };
}

std::optional<ShrunkPicture> HelperPictureShrinking::shrink(const QByteArray &bytes, int longestSide) const
{
    if (bytes.isEmpty() || longestSide < 1)
        return std::nullopt;
    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    // Errors go to the null device, so they neither mix with the picture nor pile up unread.
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(m_helper, { QStringLiteral("--shrink"), QString::number(longestSide), QStringLiteral("-") });
    if (!helper.waitForStarted(5'000))
        return std::nullopt;
    helper.write(bytes);
    // Marks the end of the input once the pending bytes are written; a helper reading to the end
    // would otherwise wait on.
    helper.closeWriteChannel();
    const QDeadlineTimer deadline(m_timeLimit);
    QByteArray output;
    while (helper.state() != QProcess::NotRunning) {
        // Short waits keep both pipes moving and let the limits below be checked about every 50
        // ms.
        helper.waitForFinished(50);
        output += helper.readAllStandardOutput();
        if (deadline.hasExpired() || output.size() > largestOutput) {
            helper.kill();
            helper.waitForFinished(1'000);
            return std::nullopt;
        }
    }
    output += helper.readAllStandardOutput();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
        return std::nullopt;
    return readOutput(output, longestSide);
}

} // namespace orvane::platform
