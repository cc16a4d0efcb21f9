#pragma once

#include "platform/framework/CWnd.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Drives a modal dialog from a test: runs the test's steps one after another on the
// dialog's own thread, inside the modal loop of DoModal.
//
//     CMyDialog dialog;
//     ModalScript script(dialog, {
//         [&] { PressKeys({VK_F1}); },              // an action runs once
//         [&] { return dialog.m_helpSeen; },        // a condition is retried until it holds
//         [&] { PressKeys({VK_RETURN}); },
//     });
//     EXPECT_EQ(dialog.DoModal(), IDOK);
//     EXPECT_TRUE(script.Finished());
//
// The first step runs once the dialog is on the screen and in the foreground, so that
// keyboard input reaches it. Steps run from a thread timer, whose message the modal loop
// takes only when no input, posted message or paint is waiting: input that a step puts in
// the queue (SendInput, PostMessage) is processed before the next step runs. Input that
// arrives later (through X, as xdotool's does) needs a condition that waits for its effect.
// The last step normally ends the dialog; steps after the one that ends it do not run.
//
// So that a failing test ends instead of hanging, the script ends the dialog with
// kAbandoned, and fails the test saying what it waited for, when the dialog does not come up,
// a condition does not come true, or the dialog is still open some time after the last step.
// One script runs on a thread at a time.
class ModalScript {
public:
    // An action (returns nothing) or a condition (returns bool, true when met).
    class Step {
    public:
        template <class F>
        Step(F step)  // implicit, so that a script reads as a list of lambdas
        {
            if constexpr (std::is_same_v<std::invoke_result_t<F&>, bool>)
                m_run = std::move(step);
            else
                m_run = [step = std::move(step)]() mutable {
                    step();
                    return true;
                };
        }
        bool operator()() { return m_run(); }

    private:
        std::function<bool()> m_run;
    };

    static constexpr INT_PTR kAbandoned = -2;

    ModalScript(const CWnd& dialog, std::vector<Step> steps);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Every step ran (and every condition came true).
    bool Finished() const { return m_next == m_steps.size(); }
    // The script ended the dialog itself because something did not happen in time.
    bool Abandoned() const { return m_abandoned; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();
    void Abandon(const std::string& waitedFor);

    const CWnd& m_dialog;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    UINT_PTR m_timer = 0;
    ULONGLONG m_waitingSince;
    bool m_running = false;
    bool m_abandoned = false;
};
