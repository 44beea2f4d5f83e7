#pragma once
// Engine::MultipartForm: the parts of a multipart/form-data body (RFC 7578):
// text fields and file fields, sent in the order they were added. The
// boundary is chosen per request by the transport.

#include <string>
#include <vector>

namespace Engine {

class MultipartForm {
public:
    struct Section {
        std::string name;
        std::string data;      // raw bytes
        std::string fileName;  // set for a file part
        std::string contentType;
        bool isFile = false;
    };

    void AddField(std::string name, std::string value);
    void AddFile(std::string name, std::string data, std::string fileName,
                 std::string contentType = "application/octet-stream");

    const std::vector<Section>& Sections() const { return sections_; }
    bool Empty() const { return sections_.empty(); }

private:
    std::vector<Section> sections_;
};

}  // namespace Engine
