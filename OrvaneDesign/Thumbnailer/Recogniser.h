// The recogniser module: Tesseract behind one C entry, in a shared object of its own that the thumbnail
// helper loads the first time a picture is actually recognised. Thumbnails, facts, shrinking and the text
// layer of PDFs never need it, so the helper starts without Tesseract, Leptonica and the libraries they
// bring. The module lies beside the helper, in the build tree and where it is installed alike.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The file name of the module, looked for in the helper's own folder.
#define ORVANE_RECOGNISER_MODULE "orvane-recogniser.so"
// The name of its entry, of type OrvaneRecognise.
#define ORVANE_RECOGNISER_ENTRY "orvane_recognise"

// One word as the recogniser found it: UTF-8 text (maybe empty), its box in pixels of the picture (right
// and bottom exclusive; all 0 when it has none), its confidence from 0 to 100, and whether it begins a
// line.
struct OrvaneRecognisedWord {
    const char *text;
    int left;
    int top;
    int right;
    int bottom;
    float confidence;
    int beginsLine;
};

// Called for each word in reading order; `word` and its text last only for the call.
typedef void (*OrvaneWordSink)(void *context, const struct OrvaneRecognisedWord *word);

// Recognises an 8-bit grey picture of `width` by `height` pixels, `bytesPerLine` apart, drawn at
// `dotsPerInch`, in `languages` ("eng+deu"; the packs found as Tesseract finds them). 0 when it ran,
// 1 when the recogniser cannot start with those languages, 2 when recognition fails.
typedef int (*OrvaneRecognise)(const unsigned char *pixels, int width, int height, int bytesPerLine,
                               int dotsPerInch, const char *languages, OrvaneWordSink sink, void *context);

#ifdef __cplusplus
}
#endif
