#pragma once

namespace game {

// A level root that may place the hero at its developer test start instead of its start
// point; the achievement rules ignore levels played that way. The regular level root
// implements it.
class TestStartLevel {
public:
    virtual ~TestStartLevel() = default;
    virtual bool test_start_used() const = 0;
};

}  // namespace game
