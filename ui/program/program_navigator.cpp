/*
 * Creates the program's windows on the heap and shows them, giving each the platform and this
 * navigator.
 */
#include "ui/program/program_navigator.h"

#include "ui/about/form3.h"
#include "ui/common/platform.h"
#include "ui/contractors/form4.h"
#include "ui/main/form1.h"

namespace nuvaro {

ProgramNavigator::ProgramNavigator(Platform& platform, ProgramState& program)
    : m_platform(platform), m_program(program) {}

bool ProgramNavigator::ShowMainWindow() {
    auto* window = new Form1(m_platform, m_program, *this);
    if (!window->Load()) {
        // A window that is never shown is never closed either, so it cannot delete itself and is
        // deleted here.
        delete window;
        m_platform.EndProgram();
        return false;
    }
    window->show();
    return true;
}

void ProgramNavigator::ShowContractorsWindow() { (new Form4(m_platform, *this))->show(); }

void ProgramNavigator::ShowAboutWindow() { (new Form3(m_platform, *this))->show(); }

}  // namespace nuvaro
