#pragma once

// The main window as the window tests start it: in the test's program folder, its dialogs
// answered by a TestDienste, shown (which runs the first activation).

#include "FensterTestHilfe.h"
#include "TMainForm.h"

#include <memory>
#include <string>
#include <vector>

namespace riq::test {

struct Fenster {
    explicit Fenster(std::vector<std::string> argumente = { "RIQ" })
    {
        auto eigene = std::make_unique<TestDienste>();
        dienste = eigene.get();
        form = std::make_unique<TMainForm>(std::move(argumente), std::move(eigene));
        form->show();
    }
    TestDienste* dienste = nullptr;
    std::unique_ptr<TMainForm> form;
};

} // namespace riq::test
