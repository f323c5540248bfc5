// The recogniser module's one entry (see Recogniser.h): Tesseract's LSTM engine over a grey picture, its
// words handed out in reading order. What is kept of them is the helper's choice, not the module's.
#include "OrvaneDesign/Thumbnailer/Recogniser.h"

#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

extern "C" __attribute__((visibility("default"))) int orvane_recognise(const unsigned char *pixels, int width,
                                                                       int height, int bytesPerLine,
                                                                       int dotsPerInch, const char *languages,
                                                                       OrvaneWordSink sink, void *context)
{
    tesseract::TessBaseAPI recogniser;
    if (recogniser.Init(nullptr, languages, tesseract::OEM_LSTM_ONLY) != 0)
        return 1;
    recogniser.SetImage(pixels, width, height, 1, bytesPerLine);
    recogniser.SetSourceResolution(dotsPerInch);
    if (recogniser.Recognize(nullptr) != 0) {
        recogniser.End();
        return 2;
    }
    const std::unique_ptr<tesseract::ResultIterator> at(recogniser.GetIterator());
    if (at && !at->Empty(tesseract::RIL_WORD)) {
        do {
            // Every word is handed out, even one without text or a box, so that lines are counted right.
            const std::unique_ptr<char[]> text(at->GetUTF8Text(tesseract::RIL_WORD));
            OrvaneRecognisedWord word {};
            if (!at->BoundingBox(tesseract::RIL_WORD, &word.left, &word.top, &word.right, &word.bottom))
                word.left = word.top = word.right = word.bottom = 0;
            word.text = text ? text.get() : "";
            word.confidence = at->Confidence(tesseract::RIL_WORD);
            word.beginsLine = at->IsAtBeginningOf(tesseract::RIL_TEXTLINE) ? 1 : 0;
            sink(context, &word);
        } while (at->Next(tesseract::RIL_WORD));
    }
    recogniser.End();
    return 0;
}
