#pragma once

#include <string>

// A long operation run under the modal progress window (EseguiModale): the
// window shows its text and the busy pointer, then calls Execute once it is
// drawn, and closes when Execute returns. Texts are UTF-8.
class IModalProcess {
public:
    virtual ~IModalProcess() = default;

    virtual bool AbortAllowed() const = 0;
    virtual std::string WindowCaption() const = 0; // empty: the runner's own caption
    virtual std::string WindowText() const = 0; // empty: the runner's own text
    virtual void Execute() = 0;
    // Asked only when AbortAllowed; Execute still decides when to return.
    virtual void Abort() = 0;
};
