// Makes permission bits bite in tests that run as root.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

// Drops to an unprivileged user while alive, so that permission bits bite even for root.
class Unprivileged {
public:
    Unprivileged() {
        if (::geteuid() == 0) {
            EXPECT_EQ(::setegid(65534), 0);
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~Unprivileged() {
        if (::getuid() == 0) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
};
