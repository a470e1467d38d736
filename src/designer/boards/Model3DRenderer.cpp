/*
 * Turns a request holding a scene, a camera and a size into an image, drawn with OpenGL on one
 * background thread. A request enters the queue through request or drawNow, run takes it out, and
 * the renderer joins the scene's meshes into GPU buffers if their revision changed, draws, reads
 * the pixels back and hands the frame to a sink or a waiting promise. GL objects may be dropped on
 * other threads, so their names are queued under a lock and deleted inside the next successful
 * render. GL work has to sit between makeCurrent and doneCurrent, and the context is set up by the
 * first isAvailable.
 */
#include "designer/boards/Model3DRenderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <limits>

namespace kv {

namespace {

// Corners come in world space with their part's colour and glow.
const char* const model3DVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 paint;
uniform mat4 viewProjection;
out vec3 worldPosition;
flat out vec4 partPaint;
void main() {
    worldPosition = position;
    partPaint = paint;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// A plain physically flavoured look: diffuse and a soft highlight from each light, some light
// from all around, and the glow of a selected part. Both sides of every triangle are lit, with
// the flat normal of the triangle's plane (worked out from how the position changes across it).
const char* const model3DFragmentShader = R"(#version 330 core
in vec3 worldPosition;
flat in vec4 partPaint;
uniform vec3 eye;
uniform vec3 lightTowards[2];
uniform float lightIntensity[2];
out vec4 colour;
void main() {
    vec3 baseColour = partPaint.rgb;
    float emissive = partPaint.a;
    vec3 across = cross(dFdx(worldPosition), dFdy(worldPosition));
    float size = length(across);
    vec3 n = size > 0.0 ? across / size : vec3(0.0, 1.0, 0.0);
    vec3 v = normalize(eye - worldPosition);
    if (dot(n, v) < 0.0) n = -n;
    vec3 lit = baseColour * 0.28;
    for (int i = 0; i < 2; ++i) {
        vec3 l = normalize(-lightTowards[i]);
        float diffuse = max(dot(n, l), 0.0);
        vec3 h = normalize(l + v);
        float shine = pow(max(dot(n, h), 0.0), 40.0) * 0.22 * step(0.0, diffuse);
        lit += lightIntensity[i] * (baseColour * diffuse * 0.95 + vec3(shine));
    }
    lit += baseColour * emissive;
    colour = vec4(pow(clamp(lit, 0.0, 1.0), vec3(1.0 / 1.15)), 1.0);
}
)";

// Looks a GL function up by name through EGL and casts the untyped pointer to F, so F has to match
// the real signature; the callers take it from the member being filled.
template <typename F> F model3DProc(const char* name)
{
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

} // namespace

// The context, its function table and the GL objects shared by all scenes. It lives behind m_gl,
// and a null m_gl means that drawing is not possible.
struct Model3DRenderer::Gl
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // What the calling thread had current before makeCurrent; doneCurrent puts it back. There is
    // room for one set, so the two calls must not be nested: a second makeCurrent would overwrite
    // the saved context with our own.
    EGLContext previousContext = EGL_NO_CONTEXT;
    EGLDisplay previousDisplay = EGL_NO_DISPLAY;
    EGLSurface previousDraw = EGL_NO_SURFACE, previousRead = EGL_NO_SURFACE;

    // The type comes from the prototype in the GL header, so the pointer cannot drift from the
    // declared signature. The functions further down use the PFN types from glext.h instead.
    decltype(&::glGetString) GetString = nullptr;
    decltype(&::glViewport) Viewport = nullptr;
    decltype(&::glClearColor) ClearColor = nullptr;
    decltype(&::glClear) Clear = nullptr;
    decltype(&::glEnable) Enable = nullptr;
    decltype(&::glDisable) Disable = nullptr;
    decltype(&::glCullFace) CullFace = nullptr;
    decltype(&::glFrontFace) FrontFace = nullptr;
    decltype(&::glReadPixels) ReadPixels = nullptr;
    decltype(&::glPixelStorei) PixelStorei = nullptr;
    decltype(&::glDrawElements) DrawElements = nullptr;
    decltype(&::glFinish) Finish = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
    PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays = nullptr;
    PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
    PFNGLUNIFORM3FVPROC Uniform3fv = nullptr;
    PFNGLUNIFORM1FVPROC Uniform1fv = nullptr;

    GLuint program = 0;
    // Uniform locations, looked up once after linking. GL ignores a write to location -1, so a
    // uniform missing from the linked program does no harm.
    GLint uViewProjection = -1, uEye = -1, uLightTowards = -1, uLightIntensity = -1;
    // The multi objects hold several samples per pixel for smoothed pictures. The plain ones take
    // the resolved result of those, or are drawn into directly when there is no smoothing. Zero
    // means not made yet.
    GLuint multiFrame = 0, multiColour = 0, multiDepth = 0, plainFrame = 0, plainColour = 0, plainDepth = 0;
    // The size the targets were last made for. A default QSize is invalid, and render turns empty
    // sizes away, so the first picture differs from it and makes the targets.
    QSize targetSize;
    int samples = Model3DRenderer::stillSamples;

    bool load()
    {
// The member's name gives both the GL name and the pointer type: for Clear it looks up "glClear"
// and casts the result to the type of the member Clear.
#define KV_MODEL3D_LOAD(name) name = model3DProc<decltype(name)>("gl" #name)
        KV_MODEL3D_LOAD(GetString);
        KV_MODEL3D_LOAD(Viewport);
        KV_MODEL3D_LOAD(ClearColor);
        KV_MODEL3D_LOAD(Clear);
        KV_MODEL3D_LOAD(Enable);
        KV_MODEL3D_LOAD(Disable);
        KV_MODEL3D_LOAD(CullFace);
        KV_MODEL3D_LOAD(FrontFace);
        KV_MODEL3D_LOAD(ReadPixels);
        KV_MODEL3D_LOAD(PixelStorei);
        KV_MODEL3D_LOAD(DrawElements);
        KV_MODEL3D_LOAD(Finish);
        KV_MODEL3D_LOAD(GenFramebuffers);
        KV_MODEL3D_LOAD(DeleteFramebuffers);
        KV_MODEL3D_LOAD(BindFramebuffer);
        KV_MODEL3D_LOAD(GenRenderbuffers);
        KV_MODEL3D_LOAD(DeleteRenderbuffers);
        KV_MODEL3D_LOAD(BindRenderbuffer);
        KV_MODEL3D_LOAD(RenderbufferStorageMultisample);
        KV_MODEL3D_LOAD(RenderbufferStorage);
        KV_MODEL3D_LOAD(FramebufferRenderbuffer);
        KV_MODEL3D_LOAD(CheckFramebufferStatus);
        KV_MODEL3D_LOAD(BlitFramebuffer);
        KV_MODEL3D_LOAD(GenBuffers);
        KV_MODEL3D_LOAD(DeleteBuffers);
        KV_MODEL3D_LOAD(BindBuffer);
        KV_MODEL3D_LOAD(BufferData);
        KV_MODEL3D_LOAD(GenVertexArrays);
        KV_MODEL3D_LOAD(DeleteVertexArrays);
        KV_MODEL3D_LOAD(BindVertexArray);
        KV_MODEL3D_LOAD(VertexAttribPointer);
        KV_MODEL3D_LOAD(EnableVertexAttribArray);
        KV_MODEL3D_LOAD(CreateShader);
        KV_MODEL3D_LOAD(ShaderSource);
        KV_MODEL3D_LOAD(CompileShader);
        KV_MODEL3D_LOAD(GetShaderiv);
        KV_MODEL3D_LOAD(GetShaderInfoLog);
        KV_MODEL3D_LOAD(CreateProgram);
        KV_MODEL3D_LOAD(AttachShader);
        KV_MODEL3D_LOAD(LinkProgram);
        KV_MODEL3D_LOAD(GetProgramiv);
        KV_MODEL3D_LOAD(UseProgram);
        KV_MODEL3D_LOAD(GetUniformLocation);
        KV_MODEL3D_LOAD(UniformMatrix4fv);
        KV_MODEL3D_LOAD(Uniform3fv);
        KV_MODEL3D_LOAD(Uniform1fv);
#undef KV_MODEL3D_LOAD
        return GetString && CullFace && FrontFace && Viewport && ReadPixels && DrawElements && GenFramebuffers && BlitFramebuffer &&
               GenBuffers && GenVertexArrays && DeleteVertexArrays && CreateShader && CreateProgram &&
               UniformMatrix4fv && Uniform1fv && Uniform3fv && RenderbufferStorageMultisample;
    }

    // Compiles one shader and returns its name, or 0 with the compiler's log in failure. GL does
    // not use 0 as a shader name, so callers can test the result directly.
    GLuint shader(GLenum kind, const char* source, QString& failure)
    {
        const GLuint s = CreateShader(kind);
        // With no lengths given, GL reads the source up to its terminating zero.
        ShaderSource(s, 1, &source, nullptr);
        CompileShader(s);
        GLint ok = 0;
        GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            GetShaderInfoLog(s, sizeof log, nullptr, log);
            failure = QString::fromUtf8(log);
            return 0;
        }
        return s;
    }
};

// Takes the corners over and works out their bounding box once. join relies on m_low and m_high
// for its tolerance, so both must be set before joined is first called.
Model3DMeshResource::Model3DMeshResource(std::vector<float> corners) : m_corners(std::move(corners))
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    QVector3D low(inf, inf, inf), high(-inf, -inf, -inf);
    // The condition lets only whole corners of six floats through: with 13 floats the loop stops
    // after i = 6, and the last float is not read. The three floats after the position are the
    // normal, which the box does not need.
    for (std::size_t i = 0; i + 5 < m_corners.size(); i += 6) {
        const QVector3D p(m_corners[i], m_corners[i + 1], m_corners[i + 2]);
        low = QVector3D(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
        high = QVector3D(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
    }
    // Without corners the box would stay at its infinite starting values, so an empty mesh gets a
    // box of no size at the origin.
    if (m_corners.empty()) low = high = QVector3D();
    m_low = low;
    m_high = high;
}

Model3DMeshResource::~Model3DMeshResource() = default;

// The first caller does the joining while others arriving at the same time wait in call_once. The
// result is built aside and stored when complete, and it does not change afterwards, so the
// reference stays valid as long as the mesh.
const Model3DMeshResource::Joined& Model3DMeshResource::joined() const
{
    std::call_once(m_joinedOnce, [this] {
        auto made = std::make_unique<Joined>();
        join(*made);
        m_joined = std::move(made);
    });
    return *m_joined;
}

// Works in two steps: it first shares equal corners through an index list, then tests whether the
// triangles enclose a volume. Each early return in the second step leaves closed false with places
// and indices complete, so the mesh can still be drawn, just without leaving out back faces.
void Model3DMeshResource::join(Joined& j) const
{
    const std::size_t corners = m_corners.size() / 6;
    j.indices.reserve(corners);
    // Corners at the very same place (bit for bit) become one.
    struct Place
    {
        float x, y, z;
        bool operator==(const Place&) const = default;
    };
    struct PlaceHash
    {
        std::size_t operator()(const Place& p) const noexcept
        {
            // The comparison of places treats 0 and -0 as equal although their bits differ, so
            // both must hash alike; otherwise equal places could land in different buckets and not
            // be joined.
            const auto bits = [](float f) { return std::bit_cast<quint32>(f == 0.f ? 0.f : f); };
            return std::size_t(bits(p.x)) * 73856093u ^ std::size_t(bits(p.y)) * 19349663u ^ std::size_t(bits(p.z)) * 83492791u;
        }
    };
    std::unordered_map<Place, quint32, PlaceHash> seen;
    seen.reserve(corners);
    for (std::size_t i = 0; i < corners; ++i) {
        const Place p{m_corners[i * 6], m_corners[i * 6 + 1], m_corners[i * 6 + 2]};
        // The value offered is the index the next place would get: with 6 floats stored, a new
        // corner becomes place 2. For a corner already seen the map keeps its old entry, and that
        // index is used again.
        const auto [it, added] = seen.try_emplace(p, quint32(j.places.size() / 3));
        if (added) j.places.insert(j.places.end(), {p.x, p.y, p.z});
        j.indices.push_back(it->second);
    }

    // Whether the surface is closed: corners closer than a millionth of the mesh's size count as
    // one here, so that seams written with rounding still join.
    const float extent = std::max({m_high.x() - m_low.x(), m_high.y() - m_low.y(), m_high.z() - m_low.z()});
    // A closed surface needs at least four triangles, as in a tetrahedron, which makes 12 indices.
    // An extent of zero would also make the step below zero and the division by it meaningless.
    if (extent <= 0 || j.indices.size() < 12) return;
    const double step = double(extent) * 1e-6;
    // Used for the closed test alone: weldOf maps a place to the number of its grid cell, while
    // the places and indices that get drawn keep their exact positions.
    std::unordered_map<quint64, quint32> welded;
    std::vector<quint32> weldOf(j.places.size() / 3);
    for (std::size_t i = 0; i < weldOf.size(); ++i) {
        const auto cell = [&](int axis) {
            // Rounds the coordinate to whole steps and keeps the low 21 bits, so that three axes
            // fit in one 64-bit key. The mesh spans about 1,000,000 steps at most and 21 bits tell
            // 2,097,152 apart, so the wrap does not bring two different cells of one mesh
            // together, even for negative or far away coordinates.
            return quint64(std::llround(double(j.places[i * 3 + std::size_t(axis)]) / step) & 0x1FFFFF);
        };
        const quint64 key = cell(0) | cell(1) << 21 | cell(2) << 42;
        weldOf[i] = welded.try_emplace(key, quint32(welded.size())).first->second;
    }
    std::unordered_map<quint64, int> edges;
    edges.reserve(j.indices.size());
    double volume = 0;
    for (std::size_t t = 0; t + 2 < j.indices.size(); t += 3) {
        const quint32 a = weldOf[j.indices[t]], b = weldOf[j.indices[t + 1]], c = weldOf[j.indices[t + 2]];
        // Triangles that shrink to a line or a point after welding have no area and would add
        // edges that spoil the count, so they are left out.
        if (a == b || b == c || a == c) continue;
        // Edges are counted with their direction, from u in the high half of the key to v in the
        // low half. Two triangles that share an edge and face the same way walk it in opposite
        // directions, so a second walk in the same direction means that the surface is not closed
        // or is turned inconsistently.
        for (const auto& [u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
            if (++edges[quint64(u) << 32 | v] > 1) return;
        const float* p = &j.places[j.indices[t] * 3];
        const float* q = &j.places[j.indices[t + 1] * 3];
        const float* r = &j.places[j.indices[t + 2] * 3];
        // Adds the triple product of the three corners, which is six times the signed volume of
        // the tetrahedron they form with the origin. Over a closed surface the sum does not depend
        // on where the origin lies, and it is positive when the triangles run counter-clockwise
        // seen from outside. A cube with sides of 1 gives 6.
        volume += double(p[0]) * (double(q[1]) * r[2] - double(q[2]) * r[1]) -
                  double(p[1]) * (double(q[0]) * r[2] - double(q[2]) * r[0]) +
                  double(p[2]) * (double(q[0]) * r[1] - double(q[1]) * r[0]);
    }
    // Swapping the halves of the key gives the same edge walked the other way: 1 to 2 becomes 2 to
    // 1. An edge without that partner is an open border.
    for (const auto& [edge, count] : edges)
        if (!edges.contains(edge >> 32 | edge << 32)) return;
    // A volume this close to zero for the mesh's size, such as two sheets lying on each other,
    // gives no reliable sign to tell inside from outside, so the mesh stays open.
    if (std::abs(volume) <= 1e-9 * double(extent) * double(extent) * double(extent)) return;
    // A negative volume means that the triangles face inwards. Swapping two indices of a triangle
    // reverses its direction, and doing so for the whole list keeps neighbours consistent.
    if (volume < 0)
        for (std::size_t t = 0; t + 2 < j.indices.size(); t += 3) std::swap(j.indices[t + 1], j.indices[t + 2]);
    j.closed = true;
    return;
}

// May run on a thread without the GL context, so the names are only queued here and render deletes
// them later. Names still at 0 were never made and are skipped.
Model3DSceneBuffers::~Model3DSceneBuffers()
{
    Model3DRenderer& renderer = Model3DRenderer::shared();
    if (vertices) renderer.release(vertices);
    if (indices) renderer.release(indices);
    if (vertexArray) renderer.releaseVertexArray(vertexArray);
}

Model3DRenderer& Model3DRenderer::shared()
{
    static Model3DRenderer renderer;
    return renderer;
}

// Defined here and not in the header because destroying the unique_ptr needs the complete Gl type.
Model3DRenderer::~Model3DRenderer() = default;

// Tries to set the context up once and remembers the outcome. m_tried is set before the attempt,
// so a system that cannot draw is not asked again for every picture. The fields have no lock,
// which is why this belongs to the drawing thread.
bool Model3DRenderer::isAvailable()
{
    if (!m_tried) {
        m_tried = true;
        if (!start()) m_gl.reset();
    }
    return m_gl != nullptr;
}

QString Model3DRenderer::failure() const
{
    const std::lock_guard held(m_failureLock);
    return m_failure;
}

void Model3DRenderer::release(unsigned buffer)
{
    const std::lock_guard held(m_releasedLock);
    m_released.push_back(buffer);
}

void Model3DRenderer::releaseVertexArray(unsigned vertexArray)
{
    const std::lock_guard held(m_releasedLock);
    m_releasedArrays.push_back(vertexArray);
}

// Rebuilds a scene's buffers from its parts. It needs the context current, and it is also where a
// mesh not joined yet gets joined, since joined is called for every part with a mesh.
void Model3DRenderer::fill(Model3DSceneBuffers& buffers, const std::vector<Model3DDrawItem>& items)
{
    Gl& g = *m_gl;
    // Seven floats a corner: the place in world space, the colour and the glow.
    std::vector<float> vertices;
    std::vector<quint32> indices;
    std::size_t places = 0, triangles = 0;
    for (const Model3DDrawItem& item : items)
        if (item.mesh) {
            places += item.mesh->joined().places.size() / 3;
            // Counts indices, three for a triangle, to match the reserve below.
            triangles += item.mesh->joined().indices.size();
        }
    vertices.reserve(places * 7);
    indices.reserve(triangles);
    buffers.closedBoxes.clear();
    // Closed meshes first, so that they can be drawn without their back faces.
    std::vector<const Model3DDrawItem*> ordered;
    // Two passes over the parts, closed ones first, leaving out parts without a mesh or corners.
    // The order within each group stays as sent. render depends on this order because it draws the
    // closed meshes as one leading range of indices.
    for (const bool closed : {true, false})
        for (const Model3DDrawItem& item : items)
            if (item.mesh && item.mesh->cornerCount() > 0 && item.mesh->joined().closed == closed) ordered.push_back(&item);
    buffers.closedCount = 0;
    for (const Model3DDrawItem* drawn : ordered) {
        const Model3DDrawItem& item = *drawn;
        const Model3DMeshResource::Joined& joined = item.mesh->joined();
        // The number of corners written before this part, which shifts its indices to its own
        // corners. After a first part with 8 places there are 56 floats, so base is 8 and the
        // second part's index 3 becomes 11.
        const quint32 base = quint32(vertices.size() / 7);
        const float* m = item.world.constData(); // column by column
        const QColor c = item.colour.toRgb();
        const float r = float(c.redF()), gr = float(c.greenF()), b = float(c.blueF());
        for (std::size_t i = 0; i + 2 < joined.places.size(); i += 3) {
            const float x = joined.places[i], y = joined.places[i + 1], z = joined.places[i + 2];
            // Applies the world matrix by hand; elements 12 to 14 are its translation. Normals are
            // not sent, as the fragment shader works them out from the positions.
            vertices.insert(vertices.end(), {m[0] * x + m[4] * y + m[8] * z + m[12],
                                             m[1] * x + m[5] * y + m[9] * z + m[13],
                                             m[2] * x + m[6] * y + m[10] * z + m[14], r, gr, b, item.emissive});
        }
        for (const quint32 index : joined.indices) indices.push_back(base + index);
        if (joined.closed) {
            // Overwritten after each closed part. As those come first, the last value written is
            // the end of the whole closed range.
            buffers.closedCount = qsizetype(indices.size());
            // Starts from the part's first corner, which exists because parts without corners were
            // left out above. Measuring the corners after the transform keeps the box tight for a
            // rotated part.
            QVector3D low(vertices[base * 7], vertices[base * 7 + 1], vertices[base * 7 + 2]), high = low;
            for (std::size_t v = std::size_t(base) * 7; v < vertices.size(); v += 7) {
                const QVector3D at(vertices[v], vertices[v + 1], vertices[v + 2]);
                low = QVector3D(std::min(low.x(), at.x()), std::min(low.y(), at.y()), std::min(low.z(), at.z()));
                high = QVector3D(std::max(high.x(), at.x()), std::max(high.y(), at.y()), std::max(high.z(), at.z()));
            }
            buffers.closedBoxes.emplace_back(low, high);
        }
    }
    // The names are made on the first fill and kept; later fills replace the contents under the
    // same names.
    if (!buffers.vertexArray) {
        g.GenVertexArrays(1, &buffers.vertexArray);
        g.GenBuffers(1, &buffers.vertices);
        g.GenBuffers(1, &buffers.indices);
    }
    // Bound before the rest because a vertex array records the index buffer binding and the
    // attribute layout. render can then bind the array alone and draw.
    g.BindVertexArray(buffers.vertexArray);
    g.BindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(quint32)), indices.data(),
                 GL_STATIC_DRAW);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    // The paint begins after the three position floats, 12 bytes into a corner of 28 bytes.
    g.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    g.EnableVertexAttribArray(0);
    g.EnableVertexAttribArray(1);
    buffers.indexCount = qsizetype(indices.size());
}

// The failure text is gathered in a local and stored under the lock at the end, so another thread
// calling failure does not wait while the context is being made.
bool Model3DRenderer::start()
{
    QString failure;
    const bool ok = startContext(failure);
    const std::lock_guard held(m_failureLock);
    m_failure = failure;
    return ok;
}

// Makes the context, loads the functions and builds the shader program, stopping at the first step
// that fails with its reason in failure. On false, isAvailable discards the Gl object.
bool Model3DRenderer::startContext(QString& failure)
{
    m_gl = std::make_unique<Gl>();
    Gl& g = *m_gl;
    const auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless platform needs neither a window system nor a display server. If it is not
    // offered or does not initialise, the default display is tried next.
    if (platformDisplay) g.display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (g.display == EGL_NO_DISPLAY || !eglInitialize(g.display, &major, &minor)) {
        g.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (g.display == EGL_NO_DISPLAY || !eglInitialize(g.display, &major, &minor)) {
            failure = QStringLiteral("No EGL display");
            return false;
        }
    }
    // Chooses desktop OpenGL for the calling thread. It has to come before eglCreateContext, which
    // makes a context of whichever API is bound at that moment.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        failure = QStringLiteral("EGL offers no OpenGL");
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No framebuffer configuration is named, because the context draws into its own framebuffer
    // objects and not into an EGL surface.
    g.context = eglCreateContext(g.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (g.context == EGL_NO_CONTEXT) {
        failure = QStringLiteral("No OpenGL 3.3 context without a window");
        return false;
    }
    if (!makeCurrent()) {
        failure = QStringLiteral("The OpenGL context cannot be used");
        return false;
    }
    bool ok = g.load();
    if (!ok) failure = QStringLiteral("OpenGL functions are missing");
    if (ok) {
        const GLuint vs = g.shader(GL_VERTEX_SHADER, model3DVertexShader, failure);
        // The fragment shader is compiled only if the vertex shader did, so failure keeps the log
        // of the first one that went wrong.
        const GLuint fs = vs ? g.shader(GL_FRAGMENT_SHADER, model3DFragmentShader, failure) : 0;
        ok = vs && fs;
        if (ok) {
            g.program = g.CreateProgram();
            g.AttachShader(g.program, vs);
            g.AttachShader(g.program, fs);
            g.LinkProgram(g.program);
            GLint linked = 0;
            g.GetProgramiv(g.program, GL_LINK_STATUS, &linked);
            ok = linked != 0;
            if (!ok) failure = QStringLiteral("The shaders do not link");
        }
    }
    if (ok) {
        g.uViewProjection = g.GetUniformLocation(g.program, "viewProjection");
        g.uEye = g.GetUniformLocation(g.program, "eye");
        g.uLightTowards = g.GetUniformLocation(g.program, "lightTowards");
        g.uLightIntensity = g.GetUniformLocation(g.program, "lightIntensity");
    }
    // Reached whether the steps above worked or not, so the calling thread gets its earlier
    // context back in either case.
    doneCurrent();
    return ok;
}

// Makes the context current without a surface, after saving what the thread had. There is no
// default framebuffer to draw into then, so a framebuffer object must be bound before drawing. A
// call that succeeds has to be matched by doneCurrent.
bool Model3DRenderer::makeCurrent()
{
    Gl& g = *m_gl;
    g.previousContext = eglGetCurrentContext();
    g.previousDisplay = eglGetCurrentDisplay();
    g.previousDraw = eglGetCurrentSurface(EGL_DRAW);
    g.previousRead = eglGetCurrentSurface(EGL_READ);
    return eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g.context) == EGL_TRUE;
}

void Model3DRenderer::doneCurrent()
{
    Gl& g = *m_gl;
    if (g.previousContext != EGL_NO_CONTEXT && g.previousDisplay != EGL_NO_DISPLAY)
        eglMakeCurrent(g.previousDisplay, g.previousDraw, g.previousRead, g.previousContext);
    else
        eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Makes the render targets anew when the size differs from the last one. The targets are shared by
// all scenes, so pictures of alternating sizes remake them each time. Other framebuffers are bound
// on return, so the caller binds its own afterwards.
void Model3DRenderer::resizeTargets(const QSize& size)
{
    Gl& g = *m_gl;
    if (g.targetSize == size) return;
    // The six objects are made and deleted together, so one name tells whether they all exist.
    if (g.multiFrame) {
        g.DeleteFramebuffers(1, &g.multiFrame);
        g.DeleteFramebuffers(1, &g.plainFrame);
        g.DeleteRenderbuffers(1, &g.multiColour);
        g.DeleteRenderbuffers(1, &g.multiDepth);
        g.DeleteRenderbuffers(1, &g.plainColour);
        g.DeleteRenderbuffers(1, &g.plainDepth);
    }
    g.targetSize = size;
    g.GenFramebuffers(1, &g.multiFrame);
    g.BindFramebuffer(GL_FRAMEBUFFER, g.multiFrame);
    g.GenRenderbuffers(1, &g.multiColour);
    g.BindRenderbuffer(GL_RENDERBUFFER, g.multiColour);
    g.RenderbufferStorageMultisample(GL_RENDERBUFFER, g.samples, GL_RGBA8, size.width(), size.height());
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.multiColour);
    g.GenRenderbuffers(1, &g.multiDepth);
    g.BindRenderbuffer(GL_RENDERBUFFER, g.multiDepth);
    // Colour and depth must have the same number of samples, or the framebuffer would be
    // incomplete and could not be drawn into.
    g.RenderbufferStorageMultisample(GL_RENDERBUFFER, g.samples, GL_DEPTH_COMPONENT24, size.width(),
                                     size.height());
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.multiDepth);
    g.GenFramebuffers(1, &g.plainFrame);
    g.BindFramebuffer(GL_FRAMEBUFFER, g.plainFrame);
    g.GenRenderbuffers(1, &g.plainColour);
    g.BindRenderbuffer(GL_RENDERBUFFER, g.plainColour);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width(), size.height());
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.plainColour);
    // The plain target is drawn into directly for frames without smoothing.
    g.GenRenderbuffers(1, &g.plainDepth);
    g.BindRenderbuffer(GL_RENDERBUFFER, g.plainDepth);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width(), size.height());
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.plainDepth);
}

QImage Model3DRenderer::render(const QSize& size, const QColor& background, const QMatrix4x4& view,
                               const QMatrix4x4& projection, const QVector3D& eye,
                               const std::vector<Model3DLight>& lights, const std::vector<Model3DDrawItem>& items,
                               Model3DSceneBuffers& buffers, quint64 revision, int samples)
{
    // The order matters: makeCurrent uses m_gl, which is null unless isAvailable succeeded. A null
    // image is the result when any of these fails, and the buffers' revision then stays as it was.
    if (size.isEmpty() || !isAvailable() || !makeCurrent()) return {};
    Gl& g = *m_gl;
    {
        const std::lock_guard held(m_releasedLock);
        // Deleting needs the context current, so names queued by other threads wait until here.
        for (unsigned buffer : m_released) g.DeleteBuffers(1, &buffer);
        for (unsigned array : m_releasedArrays) g.DeleteVertexArrays(1, &array);
        m_released.clear();
        m_releasedArrays.clear();
    }
    resizeTargets(size);
    // Any value above 1 selects the multisampled target, whose sample count is fixed: asking for 2
    // gives the same picture as asking for 4.
    const bool smooth = samples > 1;
    g.BindFramebuffer(GL_FRAMEBUFFER, smooth ? g.multiFrame : g.plainFrame);
    g.Viewport(0, 0, size.width(), size.height());
    const QColor clear = background.toRgb();
    g.ClearColor(float(clear.redF()), float(clear.greenF()), float(clear.blueF()), float(clear.alphaF()));
    g.Enable(GL_DEPTH_TEST);
    g.Disable(GL_CULL_FACE);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g.UseProgram(g.program);
    // Compares with an optional that is empty at first, so new buffers are filled even for
    // revision 0. For a known revision the items are not looked at, and a new camera costs no
    // upload.
    if (buffers.revision != revision) {
        fill(buffers, items);
        buffers.revision = revision;
    }
    // Drawn upside down, so that the rows read back come top row first, as an image wants them.
    QMatrix4x4 flip;
    flip.scale(1, -1, 1);
    // The flip is applied last, after the projection, so it turns the finished picture over and
    // leaves the scene and the lighting alone. GL reads the bottom row first, and that row now
    // holds the top of the picture.
    const QMatrix4x4 viewProjection = flip * projection * view;
    g.UniformMatrix4fv(g.uViewProjection, 1, GL_FALSE, viewProjection.constData());
    const float eyeAt[3] = {eye.x(), eye.y(), eye.z()};
    g.Uniform3fv(g.uEye, 1, eyeAt);
    // The shader runs through two lights whatever the scene has. An unused one keeps a direction
    // of length 1, because the shader normalises it, and an intensity of 0, so it adds nothing.
    // Lights after the second are ignored.
    float towards[6] = {0, -1, 0, 0, -1, 0};
    float intensity[2] = {0, 0};
    for (std::size_t i = 0; i < std::min<std::size_t>(lights.size(), 2); ++i) {
        const QVector3D d = lights[i].towards.normalized();
        towards[i * 3] = d.x();
        towards[i * 3 + 1] = d.y();
        towards[i * 3 + 2] = d.z();
        intensity[i] = lights[i].intensity;
    }
    g.Uniform3fv(g.uLightTowards, 2, towards);
    g.Uniform1fv(g.uLightIntensity, 2, intensity);
    if (buffers.indexCount > 0) {
        g.BindVertexArray(buffers.vertexArray);
        // From outside every closed mesh (with room for the near plane) their back faces are
        // hidden behind their front faces and are not drawn; from inside one, all faces are.
        bool outside = true;
        for (const auto& [low, high] : buffers.closedBoxes) {
            constexpr float room = 0.02f;
            if (eye.x() > low.x() - room && eye.x() < high.x() + room && eye.y() > low.y() - room &&
                eye.y() < high.y() + room && eye.z() > low.z() - room && eye.z() < high.z() + room)
                outside = false;
        }
        // How many leading indices are drawn without back faces. With 60 indices, 36 of them
        // closed, the first draw takes 36 and the second the other 24 from byte 144 on. With the
        // eye inside a box this is 0, and the second draw takes all 60 with both sides showing.
        const qsizetype culled = outside ? buffers.closedCount : 0;
        if (culled > 0) {
            // The picture is drawn upside down, which turns counter-clockwise faces clockwise.
            g.Enable(GL_CULL_FACE);
            g.CullFace(GL_BACK);
            g.FrontFace(GL_CW);
            g.DrawElements(GL_TRIANGLES, GLsizei(culled), GL_UNSIGNED_INT, nullptr);
            g.Disable(GL_CULL_FACE);
        }
        if (buffers.indexCount > culled)
            g.DrawElements(GL_TRIANGLES, GLsizei(buffers.indexCount - culled), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(culled * qsizetype(sizeof(quint32))));
        g.BindVertexArray(0);
    }
    if (smooth) {
        g.BindFramebuffer(GL_READ_FRAMEBUFFER, g.multiFrame);
        g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, g.plainFrame);
        // Averages the samples of each pixel into the plain target, since a multisampled
        // framebuffer cannot be read with glReadPixels. Both rectangles are the same size, as GL
        // requires for this step.
        g.BlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, size.width(), size.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, g.plainFrame);
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    g.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows of four-byte pixels are a multiple of four bytes long, so GL's packing and the image's
    // scan lines agree without padding: a width of 3 gives 12 bytes in both.
    g.ReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
    doneCurrent();
    m_lastSamples = smooth ? g.samples : 1;
    return image;
}

Model3DFrameSink::Model3DFrameSink(QObject* receiver, std::function<void(Model3DFrame)> take)
    : m_receiver(receiver), m_take(std::move(take))
{
}

// Waits for a deliver in progress, and once it returns no further picture is posted to the
// receiver. The receiver must call it before it is destroyed.
void Model3DFrameSink::close()
{
    const std::lock_guard held(m_lock);
    m_receiver = nullptr;
}

// Posts the frame instead of calling m_take here, so m_take runs in the receiver's event loop. The
// posted call holds a shared pointer to the sink, which keeps m_take alive until then; the sink
// therefore has to be owned by a shared_ptr.
void Model3DFrameSink::deliver(Model3DFrame frame)
{
    const std::lock_guard held(m_lock);
    if (!m_receiver) return;
    // The receiver cannot go while the lock is held (it closes the sink first), and an event posted
    // to it is dropped with it.
    QMetaObject::invokeMethod(
        m_receiver,
        [self = shared_from_this(), frame = std::move(frame)]() mutable {
            if (self->m_take) self->m_take(std::move(frame));
        },
        Qt::QueuedConnection);
}

Model3DFrameThread& Model3DFrameThread::shared()
{
    static Model3DFrameThread thread;
    return thread;
}

Model3DFrameThread::Model3DFrameThread()
{
    // The renderer is made first, so that it outlives the thread that draws with it.
    Model3DRenderer::shared();
    m_thread = std::thread([this] { run(); });
    // The drawing stops while the application is taken down, before the program's exit: the
    // graphics driver's own statics, some made while a picture is drawn, go with the exit and
    // must not go while the thread still draws with them.
    qAddPostRoutine([] { shared().stop(); });
}

Model3DFrameThread::~Model3DFrameThread()
{
    stop();
}

// May be called more than once: the second call finds the queue empty and the thread already
// joined. This happens when the destructor follows the application's post routine.
void Model3DFrameThread::stop()
{
    std::deque<Pending> dropped;
    {
        const std::lock_guard held(m_lock);
        m_stop = true;
        // Taken out under the lock so that run cannot start on one of them, while the promises are
        // answered after the lock is released.
        dropped.swap(m_pending);
    }
    m_wake.notify_all();
    // Whoever waits for a picture that will not be drawn gets none.
    for (Pending& pending : dropped)
        for (auto& waiter : pending.waiting) waiter.set_value(Model3DFrame{});
    // Joined without holding the lock, because run needs it to see m_stop and return.
    if (m_thread.joinable()) m_thread.join();
}

// Queues a request, or merges it into the one still waiting for the same sink, which keeps its
// place in the queue. There is thus at most one entry for a sink, besides the picture being drawn.
void Model3DFrameThread::post(Pending pending)
{
    {
        const std::lock_guard held(m_lock);
        if (m_stop) {
            // Nothing takes requests out after the stop, so a waiter left in the queue would block
            // for good; it gets an empty frame instead.
            for (auto& waiter : pending.waiting) waiter.set_value(Model3DFrame{});
            return;
        }
        const auto same = std::ranges::find_if(m_pending, [&](const Pending& p) { return p.sink == pending.sink; });
        if (same == m_pending.end()) {
            m_pending.push_back(std::move(pending));
        } else {
            // The scene sent with the request replaced still has to reach the buffers.
            if (!pending.request.items && same->request.items) pending.request.items = std::move(same->request.items);
            same->request = std::move(pending.request);
            same->delivers = same->delivers || pending.delivers;
            // Those who waited for the replaced request get the newer picture.
            for (auto& waiter : pending.waiting) same->waiting.push_back(std::move(waiter));
        }
    }
    m_wake.notify_one();
}

void Model3DFrameThread::request(const std::shared_ptr<Model3DFrameSink>& sink, Model3DFrameRequest request)
{
    post(Pending{sink, std::move(request), true, {}});
}

// Blocks until the picture is drawn, so calling it on the drawing thread would wait for itself.
// The false asks for no delivery through the sink; the frame comes back through the future, though
// a waiting request it merges with still gets its delivery.
Model3DFrame Model3DFrameThread::drawNow(const std::shared_ptr<Model3DFrameSink>& sink, Model3DFrameRequest request)
{
    std::promise<Model3DFrame> promise;
    std::future<Model3DFrame> frame = promise.get_future();
    Pending pending{sink, std::move(request), false, {}};
    pending.waiting.push_back(std::move(promise));
    post(std::move(pending));
    return frame.get();
}

// run takes a job and sets m_drawing under the same lock, so there is no moment at which a job is
// in neither place. Once this is true, finished pictures have already been handed to their sinks.
bool Model3DFrameThread::isIdle() const
{
    const std::lock_guard held(m_lock);
    return m_pending.empty() && !m_drawing;
}

// The drawing thread's loop. The lock is held while a job is taken and not while it is drawn, so
// other threads can post requests during a long picture.
void Model3DFrameThread::run()
{
    for (;;) {
        Pending job;
        {
            std::unique_lock held(m_lock);
            m_drawing = false;
            // The condition is tested before sleeping and after each wake, so a request posted
            // earlier is not missed and a wake without cause does no harm.
            m_wake.wait(held, [this] { return m_stop || !m_pending.empty(); });
            if (m_stop) return;
            job = std::move(m_pending.front());
            m_pending.pop_front();
            m_drawing = true;
        }
        Model3DFrameRequest& r = job.request;
        Model3DRenderer& renderer = Model3DRenderer::shared();
        Model3DFrame frame;
        frame.serial = r.serial;
        frame.key = r.key;
        if (r.buffers) {
            if (r.items) {
                // The items move into the buffers object, which outlasts this request. If render
                // cannot fill them now, a later request without items still finds them there.
                r.buffers->items = std::move(*r.items);
                r.buffers->itemsRevision = r.revision;
            }
            frame.image = renderer.render(r.size, r.background, r.view, r.projection, r.eye, r.lights,
                                          r.buffers->items, *r.buffers, r.buffers->itemsRevision, r.samples);
            // Equal revisions show that the scene is in the GPU buffers, so the parts and their
            // hold on the meshes can go. After a render that returned early the revisions differ,
            // and the items stay for the next attempt.
            if (r.buffers->revision == r.buffers->itemsRevision) r.buffers->items.clear();
            frame.samples = frame.image.isNull() ? 0 : renderer.lastSamples();
            frame.image.setDevicePixelRatio(r.devicePixelRatio);
            // The reason is given only when the system cannot draw at all; an empty size also
            // yields a null image but is no failure.
            if (frame.image.isNull() && !r.size.isEmpty() && !renderer.isAvailable()) frame.failure = renderer.failure();
        }
        // The request's buffers may be the last hold on a board's: let go of them here.
        r.buffers.reset();
        // Waiters get copies, and this has to come first because the delivery below moves the
        // frame away.
        for (auto& waiter : job.waiting) waiter.set_value(frame);
        if (job.delivers && job.sink) job.sink->deliver(std::move(frame));
        job.sink.reset();
    }
}

} // namespace kv
