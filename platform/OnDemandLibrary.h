#pragma once

namespace orvane {

/// Binds the functions of a shared library that the process loads only once it needs one of them, so that a command
/// which never does pays nothing for it. The library stays loaded for the rest of the process.
class OnDemandLibrary {
public:
    /// `soname` as the dynamic linker looks it up, such as "libzip.so.4".
    explicit OnDemandLibrary(const char* soname);

    /// Points `function` at the library's symbol `name`; null when the library or the symbol is missing.
    template <class Function>
    void Bind(Function& function, const char* name) {
        function = reinterpret_cast<Function>(Symbol(name));
        complete_ = complete_ && function != nullptr;
    }

    /// Whether the library was loaded and every function bound so far was found.
    bool Complete() const { return complete_; }

private:
    void* Symbol(const char* name) const;

    void* library_;
    bool complete_;
};

}  // namespace orvane
