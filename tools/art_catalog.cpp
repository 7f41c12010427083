/*
 * Builds the list of picture files to paint by walking three tables in turn: startup images,
 * registered images and named pictures. Each entry becomes a PictureJob, and Builder drops a job
 * whose path is already taken, so the order of the passes decides which table's rule and size win.
 * Strips also learn their place in a longer animation from their neighbours in the registration
 * table. Menu pictures are kept aside and offered to the graphics folder last.
 */
#include "tools/art_catalog.h"

#include "framework/text_lines.h"

#include <cctype>
#include <set>

namespace art {

namespace {

// "catanimwalkleft2.png" -> "catanimwalkleft": numbered strips of one
// animation share this stem and their frame size. A strip without a number
// ("objSheepIdle.png") is an animation of its own: "".
std::string AnimationStem(std::string_view name) {
    std::string stem(name.substr(0, name.rfind('.')));
    if (stem.empty() || !std::isdigit(static_cast<unsigned char>(stem.back()))) return "";
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back())))
        stem.pop_back();
    return StringToLower(stem);
}

// Keeps the jobs in the order they were added; the set alone decides what is a duplicate, so jobs
// must enter through Add.
struct Builder {
    std::vector<PictureJob> jobs;
    std::set<std::string> taken; // folder + "/" + lower-case file

    // The first job for a path wins; false tells the caller that nothing was added.
    bool Add(PictureJob job) {
        if (!taken.insert(StringToLower(JobPath(job))).second) return false;
        jobs.push_back(std::move(job));
        return true;
    }
};

PictureJob Single(ImageFolder folder, std::string_view name, const PaintRule& rule, ButtonLook look) {
    PictureJob job;
    job.folder = folder;
    job.name = std::string(name);
    job.file = ImageFileName(name);
    job.look = look;
    // Only the rule's address is kept, so the rule must outlive the job.
    job.rule = &rule;
    job.width = job.frameWidth = rule.width;
    job.height = job.frameHeight = rule.height;
    return job;
}

} // namespace

std::string JobPath(const PictureJob& job) {
    return std::string(ImageFolderName(job.folder)) + "/" + job.file;
}

std::vector<PictureJob> BuildJobs() {
    Builder b;
    for (const StartupImage& s : StartupImages())
        b.Add(Single(s.folder, s.name, FindPictureRule(s.name), ButtonLook::Plain));

    // Frames of one animation continue from strip to strip.
    const auto regs = ImageRegistrations();
    for (size_t i = 0; i < regs.size(); ++i) {
        const ImageRegistration& r = regs[i];
        if (r.kind != ImageRegistrationKind::Strip) {
            b.Add(Single(ImageFolder::Graphics, r.name, FindPictureRule(r.name), ButtonLook::Plain));
            continue;
        }
        // An empty stem matches nothing, not even itself, so a strip without a number stays alone.
        const auto sameAnimation = [&](size_t k) {
            return regs[k].kind == ImageRegistrationKind::Strip && !AnimationStem(r.name).empty() &&
                   AnimationStem(regs[k].name) == AnimationStem(r.name) &&
                   regs[k].frameWidth == r.frameWidth && regs[k].frameHeight == r.frameHeight;
        };
        // Only unbroken neighbours count: for strips of 8, 8 and 4 frames in a row, the second
        // gets firstFrame 8 and animationFrames 20.
        size_t first = i;
        while (first > 0 && sameAnimation(first - 1))
            --first;
        size_t last = i;
        while (last + 1 < regs.size() && sameAnimation(last + 1))
            ++last;
        PictureJob job;
        job.folder = ImageFolder::Graphics;
        job.name = std::string(r.name);
        job.file = ImageFileName(r.name);
        job.rule = &FindPictureRule(r.name);
        job.frameWidth = r.frameWidth;
        job.frameHeight = r.frameHeight;
        job.frameCount = r.frameCount;
        job.width = r.frameWidth * r.frameCount;
        job.height = r.frameHeight;
        for (size_t k = first; k < i; ++k)
            job.firstFrame += regs[k].frameCount;
        job.animationFrames = 0;
        for (size_t k = first; k <= last; ++k)
            job.animationFrames += regs[k].frameCount;
        b.Add(std::move(job));
    }

    std::vector<PictureJob> buttons;
    for (const NamedPicture& p : NamedPictures()) {
        const PaintRule& rule =
            p.look == ButtonLook::Plain ? FindPictureRule(p.name) : FindButtonRule(p.button);
        PictureJob job = Single(p.folder, p.name, rule, p.look);
        if (b.Add(job) && p.folder == ImageFolder::Menus) buttons.push_back(job);
    }
    // Runs after all named pictures are in, so one that belongs in the graphics folder keeps its
    // place and the copy is dropped.
    for (PictureJob& job : buttons) {
        job.folder = ImageFolder::Graphics;
        b.Add(std::move(job));
    }
    return b.jobs;
}

} // namespace art
