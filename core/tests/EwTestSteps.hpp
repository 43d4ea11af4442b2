#pragma once
// Table helper for the value-type tests: each step writes a value and checks the answer and both
// forms of the stored value afterwards.

#include "core/EwType.h"

#include <gtest/gtest.h>

#include <initializer_list>

struct EwStep {
    const char* input;
    bool raw;
    bool accepted;
    const char* device;   // value_str(true) afterwards
    const char* display;  // value_str(false) afterwards
};

enum class EwTarget { Value, Profile, Default };

// A parameter of a value type with its length, its bounds and its exception, as a profile sets them.
template <typename T>
void setUp(T& parameter, const char* length, const char* low, const char* high, const char* exception = "")
{
    parameter.set_length(length);
    parameter.set_bounds(low, high);
    parameter.SetException(exception);
}

inline void runSteps(EwType& parameter, std::initializer_list<EwStep> steps, EwTarget target = EwTarget::Value)
{
    for (const EwStep& step : steps) {
        SCOPED_TRACE(testing::Message() << parameter.name() << " <- \"" << step.input << "\" raw " << step.raw);
        bool accepted = false;
        GwString device;
        GwString display;
        switch (target) {
        case EwTarget::Value:
            accepted = parameter.set_value(step.input, step.raw);
            device = parameter.value_str(true);
            display = parameter.value_str(false);
            break;
        case EwTarget::Profile:
            accepted = parameter.set_prf_value(step.input, step.raw);
            device = parameter.prf_value_str(true);
            display = parameter.prf_value_str(false);
            break;
        case EwTarget::Default:
            accepted = parameter.set_default(step.input, step.raw);
            device = parameter.Default(true);
            display = parameter.Default(false);
            break;
        }
        EXPECT_EQ(accepted, step.accepted);
        EXPECT_EQ(device, step.device);
        EXPECT_EQ(display, step.display);
    }
}

struct EwValidity {
    const char* text;
    bool valid;
};

inline void checkValidity(const EwType& parameter, std::initializer_list<EwValidity> cases)
{
    for (const EwValidity& c : cases)
        EXPECT_EQ(parameter.IsValid(c.text), c.valid) << parameter.name() << " IsValid(\"" << c.text << "\")";
}
