#pragma once

#include <string>

// The face every wizard step shows the frame. Texts are UTF-8.
class IStep {
public:
    virtual ~IStep() = default;

    // Title of the step, shown in bold in the header band.
    virtual std::string AHeader() const = 0;
    // One-line description under the title.
    virtual std::string ADescription() const = 0;
    // True: the user may not go back from this step.
    virtual bool ForwardOnly() const = 0;
    // Every time the step is shown, after Initialize.
    virtual void Enter() = 0;
    // The first time the step is shown only.
    virtual void Initialize() = 0;
    // When the user moves forward; false keeps the user on the step.
    virtual bool Validate() = 0;
};
