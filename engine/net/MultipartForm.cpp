/*
 * Appends text and file parts to one ordered list, moving the strings in; isFile tells them apart,
 * and text parts leave fileName and contentType empty.
 */
#include "engine/net/MultipartForm.h"

namespace Engine {

void MultipartForm::AddField(std::string name, std::string value) {
    sections_.push_back(Section{std::move(name), std::move(value), {}, {}, false});
}

void MultipartForm::AddFile(std::string name, std::string data, std::string fileName,
                            std::string contentType) {
    sections_.push_back(
        Section{std::move(name), std::move(data), std::move(fileName), std::move(contentType), true});
}

}  // namespace Engine
