#pragma once

#include <gtest/gtest.h>

#include <string>

// Names the instances of a parameterised test after the `name` of their case.
template <class Case>
std::string NameOf(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}
