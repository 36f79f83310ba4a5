/* Marks the row under the mouse, so that a wide table reads along its row. */
$(function () {
  $("table.tbl-common tr").on("mouseenter", function () {
    $(this).addClass("hover");
  }).on("mouseleave", function () {
    $(this).removeClass("hover");
  });
});

// A group page's list of pages: the page of the entry chosen.
function replaceHref(n) {
  location.href = n + ".html";
}

// The shift-type table at the foot of a group page shows and hides by its
// link.
document.addEventListener("DOMContentLoaded", function () {
  var link = document.querySelector("#syubetu-link a");
  var table = document.getElementById("syubetu-img");
  if (!link || !table) return;
  link.addEventListener("click", function () {
    table.style.display = table.style.display === "none" ? "" : "none";
  });
});
