/*
 * Runs the key derivation on a thread started by the constructor and later moves the result into a
 * SectionFile. The worker owns key_ until wait() joins it, so hand_to() and the destructor both
 * call wait() before touching it.
 */
#include "engine/io/section_file_key_worker.h"

#include <utility>

#include "engine/core/startup_trace.h"
#include "engine/io/crypto.h"

namespace engine {

namespace {
std::function<void()>& before_derivation() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void SectionFileKeyWorker::set_before_derivation(std::function<void()> hook) { before_derivation() = std::move(hook); }

SectionFileKeyWorker::SectionFileKeyWorker(std::string path, std::string pass)
    : path_(std::move(path)), pass_(std::move(pass)) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the key is derived here, at once.
    key_ = SectionFile::derive_key_for(path_, pass_);
    Crypto::wipe(pass_);
#else
    // The hook is copied on the constructing thread, so replacing it later cannot race with this
    // worker.
    worker_ = std::thread([this, hook = before_derivation()] {
        if (hook) hook();
        key_ = SectionFile::derive_key_for(path_, pass_);
        startup_trace("save key derived");
    });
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
    // Moving the key out leaves the optional engaged; without the reset a second call would hand
    // over an emptied key.
    key_.reset();
}

}  // namespace engine
