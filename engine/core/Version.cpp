/*
 * Gives the engine's version as a string literal.
 */
namespace engine {
const char* version() { return "0.1"; }
}
