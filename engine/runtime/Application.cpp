/*
 * Keeps the most recently constructed Application and one set of context attributes as
 * process-wide state; the attributes need no Application to exist.
 */
#include "engine/runtime/Application.h"

namespace eng {

namespace {
Application* g_instance = nullptr;
GLContextAttrs g_attrs;
} // namespace

Application::Application() { g_instance = this; }

Application::~Application()
{
    // Destroying an older object leaves a newer one registered.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return g_attrs; }

} // namespace eng
