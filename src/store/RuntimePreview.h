/*
 * Adapts a PreviewRuntime to the StorePreview interface by passing calls on to one shared runtime.
 */
#pragma once

// The preview runtime as a project window's store sees it.

#include "preview/PreviewRuntime.h"
#include "store/StorePreview.h"

namespace kv {

class RuntimePreview final : public StorePreview
{
public:
    // The runtime must not be null, since the forwarding methods dereference it unchecked.
    explicit RuntimePreview(std::shared_ptr<PreviewRuntime> runtime = PreviewRuntime::make())
        : m_runtime(std::move(runtime))
    {
    }

    const std::shared_ptr<PreviewRuntime>& runtime() const { return m_runtime; }

    std::optional<QString> projectURL() const override { return m_runtime->projectURL(); }
    void setProjectURL(const std::optional<QString>& folder) override { m_runtime->setProjectURL(folder); }
    QCoro::Task<> start(KelvasterProjectPtr project, QUuid screenID) override
    {
        return m_runtime->start(std::move(project), screenID);
    }
    // Gives the runtime whether or not start has been called.
    std::shared_ptr<PreviewRuntime> playing() const override { return m_runtime; }

private:
    std::shared_ptr<PreviewRuntime> m_runtime;
};

} // namespace kv
