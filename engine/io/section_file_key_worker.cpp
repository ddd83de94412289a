#include "engine/io/section_file_key_worker.h"

#include <utility>

#include "engine/io/crypto.h"

namespace engine {

SectionFileKeyWorker::SectionFileKeyWorker(std::string path, std::string pass)
    : path_(std::move(path)), pass_(std::move(pass)) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the key is derived here, at once.
    key_ = SectionFile::derive_key_for(path_, pass_);
    Crypto::wipe(pass_);
#else
    worker_ = std::thread([this] { key_ = SectionFile::derive_key_for(path_, pass_); });
#endif
}

SectionFileKeyWorker::~SectionFileKeyWorker() {
    wait();
    if (key_) Crypto::wipe(key_->key);
}

void SectionFileKeyWorker::wait() {
    if (!worker_.joinable()) return;
    worker_.join();
    Crypto::wipe(pass_);
}

void SectionFileKeyWorker::hand_to(SectionFile& file) {
    wait();
    if (!key_) return;
    file.adopt_key(std::move(*key_));
    key_.reset();
}

}  // namespace engine
