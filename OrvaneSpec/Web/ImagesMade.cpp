/*
 * Gives the record of made images its JSON form, and puts each reason that none was made into a
 * sentence for the user. The two halves share no state: one serves a run that produced images, the
 * other a run that ended with an ImageMakingProblem.
 */
#include "OrvaneSpec/Web/ImagesMade.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

struct ImagesMadeForm : json::FieldsForm<ImagesMadeForm, ImagesMade> {
    // The keys are spelled out apart from the member names, so renaming a member leaves the JSON
    // as it was, while changing a key cuts the link to records already written.
    static auto fields()
    {
        return std::tuple {
            json::field("words", &ImagesMade::words),
            json::field("style", &ImagesMade::style),
            json::field("files", &ImagesMade::files),
            json::field("picture", &ImagesMade::picture),
            json::field("fromSheet", &ImagesMade::fromSheet).orDefault(false),
        };
    }
};

} // namespace

QString sentence(ImageMakingProblem problem)
{
    // No default branch, so a compiler that checks switches over enumerations can point out a
    // newly added problem that has no sentence yet.
    switch (problem) {
    case ImageMakingProblem::unavailable:
        // No image maker exists on this computer, so there is no setting to turn on.
        return QStringLiteral("Making images isn't available on this computer, so none was made.");
    case ImageMakingProblem::notSupported:
        // The two pieces are joined exactly as they stand; the space that ends the first keeps
        // "images" and "that" apart.
        return QStringLiteral("This computer can't make images: Image Playground needs a model for images "
                              "that it doesn't have.");
    case ImageMakingProblem::unsupportedLanguage:
        return QStringLiteral("Image Playground doesn't read that language yet: ask again in English.");
    case ImageMakingProblem::notInFront:
        return QStringLiteral(
            "Images are made only while Orvane is in front: open Orvane's window and ask there.");
    case ImageMakingProblem::unsupportedPicture:
        return QStringLiteral(
            "That picture can't be used to make an image: try another picture, or say what to "
            "draw in words.");
    case ImageMakingProblem::faceTooSmall:
        return QStringLiteral(
            "The face in that picture is too small to use: try a picture where it's closer.");
    case ImageMakingProblem::needsAPerson:
        return QStringLiteral(
            "Image Playground can't make that person: describe a scene or a character instead.");
    case ImageMakingProblem::closed:
        return QStringLiteral("You closed Image Playground without keeping an image, so none was made.");
    case ImageMakingProblem::alreadyOpen:
        return QStringLiteral(
            "Image Playground is already open in Orvane's window: finish there, then ask again.");
    case ImageMakingProblem::windowOnly:
        return QStringLiteral(
            "Image Playground makes images in Orvane's window, not on the command line: ask there.");
    case ImageMakingProblem::cancelled:
        return QStringLiteral("Making the images was stopped.");
    case ImageMakingProblem::failed:
        return QStringLiteral("Image Playground couldn't make that. Try other words, or another style.");
    }
    // Reached only by a value that matches no enumerator, such as one cast from a number; the
    // caller then gets a null string.
    return QString();
}

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::ImagesMade, orvane::ImagesMadeForm)
