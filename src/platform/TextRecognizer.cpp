/*
 * Makes a new tesseract recogniser for each call of system().
 */
#include "platform/TextRecognizer.h"

#include "platform/TesseractRecognizer.h"

namespace kv {

std::shared_ptr<TextRecognizer> TextRecognizer::system()
{
    return std::make_shared<TesseractRecognizer>();
}

} // namespace kv
