#pragma once

class MZRArticleCoverImageView;

// Told once the picture of the shown article is settled: its cover is up (true), or there
// is none to be had (false).
class MZRArticleCoverImageViewDelegate {
public:
    virtual ~MZRArticleCoverImageViewDelegate() = default;
    virtual void coverImageViewDidFinishLoading(MZRArticleCoverImageView& coverImageView, bool didFinishLoading) = 0;
};
