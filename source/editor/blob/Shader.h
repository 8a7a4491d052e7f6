#pragma once

#include "editor/blob/RenderingResource.h"

#include <string>

namespace Plugin
{
class Shader : public RenderingResource
{
public:
    // Compiles the source; the result is read with checkForCompilationErrors.
    Shader (const std::string& source, ShaderType type);
    ~Shader() override;

    // True when compiled; the compiler's log otherwise.
    bool checkForCompilationErrors (std::string* log = nullptr) const;
};
} // namespace Plugin
