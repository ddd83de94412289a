#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/io/section_file.h"

namespace engine {

// Derives, on one worker thread, the key that the first load (or first save) of a section file
// will need, so that the slow key derivation overlaps other start-up work instead of holding up
// the first frame. The browser build has no threads: there the constructor derives it.
class SectionFileKeyWorker {
public:
    // Starts the worker for the file at `path` under `pass` (see SectionFile::derive_key_for).
    SectionFileKeyWorker(std::string path, std::string pass);
    // Waits for the worker and wipes a key that was never handed over.
    ~SectionFileKeyWorker();
    SectionFileKeyWorker(const SectionFileKeyWorker&) = delete;
    SectionFileKeyWorker& operator=(const SectionFileKeyWorker&) = delete;

    // Waits for the worker, then gives its key to `file` (the first call only).
    void hand_to(SectionFile& file);

    // For tests: `hook` runs on each worker thread before its derivation, so that a test can
    // hold the derivation back and show what does not wait for it. Empty: none.
    static void set_before_derivation(std::function<void()> hook);

private:
    void wait();

    std::string path_;
    std::string pass_;
    // Written by the worker only; read after it has been joined.
    std::optional<SectionFile::DerivedKey> key_;
    std::thread worker_;
};

}  // namespace engine
