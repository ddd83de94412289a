// The CRT presenter's shader. The program prepends the #version line (330 core, or 300 es
// with a default precision) and "#define VERTEX" or "#define FRAGMENT".
//
// Inputs: the canvas texture (nearest sampling), "game_resolution" (the canvas size in
// pixels), the mode (0 = OFF: the canvas as it is) and six parameters:
// scanline_strength, grille_strength, curvature, vignette_strength, bloom_amount, brightness.

#ifdef VERTEX
out vec2 v_uv;

void main() {
    // One triangle that covers the viewport: (-1,-1), (3,-1), (-1,3).
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    // Canvas row 0 is the top of the picture.
    v_uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
out vec4 frag_color;

uniform sampler2D canvas_texture;
uniform vec2 game_resolution;
uniform int crt_mode;
uniform float scanline_strength;
uniform float grille_strength;
uniform float curvature;
uniform float vignette_strength;
uniform float bloom_amount;
uniform float brightness;

void main() {
    if (crt_mode == 0) {
        frag_color = vec4(texture(canvas_texture, v_uv).rgb, 1.0);
        return;
    }
    // Barrel distortion: points move outward with the square of their distance from the centre.
    vec2 centred = v_uv - 0.5;
    vec2 uv = v_uv + centred * dot(centred, centred) * curvature;
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) {
        frag_color = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    vec3 color = texture(canvas_texture, uv).rgb;

    if (bloom_amount > 0.0) {
        vec2 texel = 1.0 / game_resolution;
        vec3 around = texture(canvas_texture, uv + vec2(texel.x, 0.0)).rgb +
                      texture(canvas_texture, uv - vec2(texel.x, 0.0)).rgb +
                      texture(canvas_texture, uv + vec2(0.0, texel.y)).rgb +
                      texture(canvas_texture, uv - vec2(0.0, texel.y)).rgb;
        vec3 glow = max(color, around * 0.25);
        color += glow * glow * bloom_amount * 0.35;
    }

    // Scanlines: darkest at the border between two canvas rows, untouched at a row's middle.
    float in_row = fract(uv.y * game_resolution.y);
    float edge = abs(in_row - 0.5) * 2.0;
    color *= 1.0 - scanline_strength * edge * edge;

    // Aperture grille: output columns cycle through red, green and blue stripes.
    int column = int(mod(gl_FragCoord.x, 3.0));
    vec3 mask = vec3(1.0 - grille_strength);
    mask[column] = 1.0;
    color *= mask;

    // Vignette: 1 at the centre, falling to 0 at the edges.
    float v = 16.0 * uv.x * uv.y * (1.0 - uv.x) * (1.0 - uv.y);
    color *= mix(1.0, pow(v, 0.35), vignette_strength);

    frag_color = vec4(clamp(color * brightness, 0.0, 1.0), 1.0);
}
#endif
