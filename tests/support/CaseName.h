#pragma once

#include <string>

// Names the instances of a parameterised test after the `name` of their case:
// INSTANTIATE_TEST_SUITE_P(Sizes, SomeTest, testing::Values(...), CaseName{}).
struct CaseName {
    template <typename TestParamInfo>
    std::string operator()(const TestParamInfo& info) const
    {
        return info.param.name;
    }
};
